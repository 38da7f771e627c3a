// Test kit for the controls: an engine with a pointer event system and a canvas, a router, and
// per-player control clusters (a horizontal aim slider from -6 to 6 over 600 px with a grab handle,
// and a flip button) wired as the game's recipe wires them; and per car a hook thrower (0.5 s
// cool-down, aims count beyond 1) and a two-sided road and side detector, connected to the router
// as the race build connects them. A recorder logs every throw request with the aim the thrower
// held at that moment, and every flip.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hook/ThrowHook.h"
#include "game/input/SliderDelegate.h"
#include "game/input/UIInput.h"
#include "game/vehicle/CarSide.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace controlstest {

using namespace platform;

// What reached a car: "throw" (with the thrower's aim at that moment) or "flip".
struct Request {
    int player;
    std::string what;
    float aim = 0.0f;
    bool operator==(const Request&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << "{" << r.player << " " << r.what << " " << r.aim << "}";
}

struct CarRecorder : Component {
    int player = 0;
    Ref<game::ThrowHook> hook;
    std::vector<Request>* log = nullptr;
    void Thrown() { log->push_back({player, "throw", hook->aimValue}); }
    void Flipped() { log->push_back({player, "flip"}); }
};

struct Cluster {
    Slider* slider = nullptr;
    Button* handle = nullptr;
    Button* flip = nullptr;
    game::SliderDelegate* control = nullptr;
};

class ControlsFixture : public ::testing::Test {
protected:
    static constexpr float kWidth = 600.0f;
    static constexpr float kHandleWidth = 40.0f;

    ControlsFixture() {
        Canvas::SetScreenSize({1920, 1080});
        events = engine.AddSystem(std::make_unique<EventSystem>(world));
        canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<Canvas>();
        RectTransform::Ensure(canvasObject);
        router = world.CreateGameObject("Input")->AddComponent<game::UIInput>();
    }

    GameObject* Box(const std::string& name, Transform* parent, Rectangle r) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->AddComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
            rt.anchoredPosition = {r.x, r.y};
            rt.sizeDelta = {r.width, r.height};
        });
        return go;
    }

    // Player k's cluster: the slider at y = 100 + 200 k from x = 100, the flip button above it at
    // (100, 190 + 200 k). The slider's object starts switched off, as the router's Setup switches it on.
    Cluster MakeCluster(int player) {
        Cluster c;
        const float y = 100.0f + 200.0f * static_cast<float>(player);
        GameObject* sliderObject =
            Box("slider" + std::to_string(player), canvasObject->transform(), {100, y, kWidth, 80});
        sliderObject->SetActive(false);
        sliderObject->AddComponent<Image>();
        GameObject* area = Box("area", sliderObject->transform(), {0, 0, kWidth, 80});
        GameObject* handleObject = Box("handle", area->transform(), {0, 0, 0, 0});
        auto* handleRt = handleObject->GetComponent<RectTransform>();
        handleRt->sizeDelta = {kHandleWidth, 0};
        handleRt->pivot = {0.5f, 0.5f};
        handleObject->AddComponent<Image>();
        c.handle = handleObject->AddComponent<Button>(
            [](Button& b) { b.navigation.mode = Selectable::Navigation::Mode::None; });
        c.slider = sliderObject->AddComponent<Slider>([&](Slider& s) {
            s.navigation.mode = Selectable::Navigation::Mode::None;
            s.handleRect = handleRt;
            s.SetMinValue(-6);
            s.SetMaxValue(6);
        });
        GameObject* flipObject =
            Box("flip" + std::to_string(player), canvasObject->transform(), {100, y + 90, 80, 80});
        flipObject->AddComponent<Image>();
        c.flip = flipObject->AddComponent<Button>();
        c.control = sliderObject->AddComponent<game::SliderDelegate>([&](game::SliderDelegate& d) {
            d.playerID = player;
            d.throwHookSlider = c.slider;
            d.throwHookSliderButton = c.handle;
        });
        using ValueHandler = void (game::SliderDelegate::*)(float);
        c.slider->onValueChanged.Add(c.control,
                                     static_cast<ValueHandler>(&game::SliderDelegate::OnDragSlider));
        c.flip->onClick.Add(c.control, &game::SliderDelegate::OnFlipCarClicked);
        router->sliderDelegates.emplace_back(c.control);
        clusters.push_back(c);
        return c;
    }

    // Cars for players 0 .. n-1, wired and handed to the router as the race build does; then one
    // frame, in which every hook becomes ready.
    void SetupRace(int n) {
        throwers.clear();
        detectors.clear();
        for (int k = 0; k < n; ++k) {
            GameObject* car = world.CreateGameObject("car" + std::to_string(k));
            game::ThrowHook* hook = car->AddComponent<game::ThrowHook>([](game::ThrowHook& h) {
                h.cooldown = 0.5f;
                h.minCrossHairDistance = 1.0f;
            });
            hook->SetPlayerID(k);
            hook->SetCooldownPercent(6.0f);
            hook->SetupOnSetSliderValue(router);
            throwers.push_back(hook);
            detectors.push_back(car->AddComponent<game::FrictionDetection>([](game::FrictionDetection& d) {
                d.availableCarSides = {std::make_shared<game::CarSide>(), std::make_shared<game::CarSide>()};
            }));
            auto* recorder = car->AddComponent<CarRecorder>([&](CarRecorder& r) {
                r.player = k;
                r.hook = hook;
                r.log = &requests;
            });
            hook->OnAbortNinjaRope.Add(recorder, &CarRecorder::Thrown);
            detectors.back()->changedCarSide.Add(recorder, &CarRecorder::Flipped);
        }
        router->Setup(throwers, detectors);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }

    // Screen position of a slider value on player k's slider (its handle travels the whole width).
    Vector2 At(int player, float value) const {
        const float n = (value + 6.0f) / 12.0f;
        return {100.0f + kWidth * n, 140.0f + 200.0f * static_cast<float>(player)};
    }
    // Player k's flip button.
    static Vector2 Flip(int player) { return {140.0f, 230.0f + 200.0f * static_cast<float>(player)}; }
    // A finger going down at `from`, dragged in steps to `to`, then lifted at `release` (default `to`).
    void Drag(int pointer, Vector2 from, Vector2 to, int steps = 4) { Drag(pointer, from, to, to, steps); }
    void Drag(int pointer, Vector2 from, Vector2 to, Vector2 release, int steps) {
        events->PointerDown(pointer, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events->PointerMove(pointer, from + (to - from) * t);
        }
        events->PointerUp(pointer, release);
    }
    void Tap(int pointer, Vector2 at) {
        events->PointerDown(pointer, at);
        events->PointerUp(pointer, at);
    }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    game::UIInput* router = nullptr;
    std::vector<Cluster> clusters;
    std::vector<game::ThrowHook*> throwers;
    std::vector<game::FrictionDetection*> detectors;
    std::vector<Request> requests;
};

} // namespace controlstest
