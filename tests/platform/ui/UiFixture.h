// A small UI world for tests: an engine with an event system and one full-screen canvas at the
// reference resolution, plus helpers that build UI objects by their screen rectangle.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace uitest {

using namespace platform;

// Records the pointer notifications its object receives, tagged, into a shared log.
struct PointerRecorder : Component,
                         IPointerDownHandler,
                         IPointerUpHandler,
                         IPointerClickHandler,
                         IBeginDragHandler,
                         IEndDragHandler {
    std::string tag;
    std::vector<std::string>* log = nullptr;
    void Note(const std::string& what, const PointerEventData& e) {
        if (log) log->push_back(tag + "." + what + "#" + std::to_string(e.pointerId));
    }
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
    void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Canvas::SetScreenSize({1920, 1080});
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        GameObject* root = world.CreateGameObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        RectTransform::Ensure(root);
    }
    ~UiFixture() override { Canvas::SetScreenSize({1920, 1080}); }

    // A UI object whose rectangle is (x, y, w, h) inside a parent that spans the canvas or is
    // pinned to the canvas' lower-left corner the same way.
    GameObject* Box(const std::string& name, Rectangle r, GameObject* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, (parent ? parent : canvas->gameObject())->transform());
        go->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = rt.anchorMax = {0, 0};
            rt.pivot = {0, 0};
            rt.anchoredPosition = {r.x, r.y};
            rt.sizeDelta = {r.width, r.height};
        });
        return go;
    }
    GameObject* ImageBox(const std::string& name, Rectangle r, GameObject* parent = nullptr) {
        GameObject* go = Box(name, r, parent);
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, Rectangle r, GameObject* parent = nullptr) {
        GameObject* go = ImageBox(name, r, parent);
        return go->AddComponent<Button>();
    }
    // A horizontal slider over r: a background image, a fill area with the fill, and a handle
    // area with a handle `handleWidth` wide; both areas span the slider.
    Slider* MakeSlider(const std::string& name, Rectangle r, float minValue, float maxValue,
                       float handleWidth = 20.0f) {
        GameObject* go = ImageBox(name, r);
        GameObject* fillArea = Box(name + "-fill-area", {0, 0, r.width, r.height}, go);
        GameObject* fill = ImageBox(name + "-fill", {0, 0, 0, 0}, fillArea);
        GameObject* handleArea = Box(name + "-handle-area", {0, 0, r.width, r.height}, go);
        GameObject* handle = ImageBox(name + "-handle", {0, 0, 0, 0}, handleArea);
        auto* fillRt = fill->GetComponent<RectTransform>();
        fillRt->sizeDelta = {0, 0};
        auto* handleRt = handle->GetComponent<RectTransform>();
        handleRt->sizeDelta = {handleWidth, 0};
        handleRt->pivot = {0.5f, 0.5f};
        return go->AddComponent<Slider>([&](Slider& s) {
            s.fillRect = fillRt;
            s.handleRect = handleRt;
            s.SetMinValue(minValue);
            s.SetMaxValue(maxValue);
        });
    }
    PointerRecorder* Record(GameObject* go, const std::string& tag) {
        return go->AddComponent<PointerRecorder>([&](PointerRecorder& r) {
            r.tag = tag;
            r.log = &log;
        });
    }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

} // namespace uitest
