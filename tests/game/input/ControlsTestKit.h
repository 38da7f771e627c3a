// Test kit for the controls: an engine with a pointer event system and a canvas, a router, and
// per-player control clusters (a horizontal aim slider from -6 to 6 over 600 px with a grab handle,
// and a flip button) wired as the game's recipe wires them; a stand-in hook thrower and a real road
// and side detector (two sides, no cool-down) per car, which log what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/input/SliderDelegate.h"
#include "game/input/UIInput.h"
#include "game/vehicle/CarSide.h"
#include "game/vehicle/FrictionDetection.h"
#include "platform/app/Engine.h"
#include "platform/core/Event.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace controlstest {

using namespace platform;

// What reached a car: "aim" with a value, "throw" or "flip", and whose car it was.
struct Request {
    int player;
    std::string what;
    float value = 0.0f;
    bool operator==(const Request&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << "{" << r.player << " " << r.what << " " << r.value << "}";
}

// Has the operations the router calls on a hook thrower, and the thrower's two feedback events.
struct FakeThrower : Component {
    int player = 0;
    std::vector<Request>* log = nullptr;
    Event<int, float> OnSetSliderValue;
    Event<int, bool> OnReloaded;
    bool lockOnThrow = false; // behave like a thrower that starts its cool-down on every use

    void DoMoveCrossHair(float value) { log->push_back({player, "aim", value}); }
    void DoThrowHook() {
        log->push_back({player, "throw"});
        if (lockOnThrow) OnReloaded.Invoke(player, false);
    }
};

// Logs a flip when the detector puts another side on the car.
struct FlipRecorder : Component {
    int player = 0;
    std::vector<Request>* log = nullptr;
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
        engine.Frame(1.0 / 60); // a flip needs the game clock past its start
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

    // Player k's cluster: the slider at y = 100 + 200 k from x = 100, the flip button above it.
    // The slider's object starts switched off, as the router's Setup switches it on.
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

    // Cars for players 0 .. n-1, handed to the router as the game manager does at a race build.
    void SetupRace(int n) {
        throwers.clear();
        detectors.clear();
        for (int k = 0; k < n; ++k) {
            GameObject* car = world.CreateGameObject("car" + std::to_string(k));
            throwers.push_back(car->AddComponent<FakeThrower>([&](FakeThrower& t) {
                t.player = k;
                t.log = &requests;
            }));
            detectors.push_back(car->AddComponent<game::FrictionDetection>([](game::FrictionDetection& d) {
                d.availableCarSides = {std::make_shared<game::CarSide>(), std::make_shared<game::CarSide>()};
            }));
            auto* recorder = car->AddComponent<FlipRecorder>([&](FlipRecorder& r) {
                r.player = k;
                r.log = &requests;
            });
            detectors.back()->changedCarSide.Add(recorder, &FlipRecorder::Flipped);
            // The thrower's feedback reaches the router, as the race build subscribes it.
            throwers.back()->OnSetSliderValue.Add(router, &game::UIInput::SetSliderValue);
            throwers.back()->OnReloaded.Add(router, &game::UIInput::SetReloaded);
        }
        router->Setup(throwers, detectors);
    }

    // Screen position of a slider value on player k's slider (its handle travels the whole width).
    Vector2 At(int player, float value) const {
        const float n = (value + 6.0f) / 12.0f;
        return {100.0f + kWidth * n, 140.0f + 200.0f * static_cast<float>(player)};
    }
    // A finger going down at `from`, dragged in steps to `to`, then lifted there.
    void Drag(int pointer, Vector2 from, Vector2 to, int steps = 4) {
        events->PointerDown(pointer, from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events->PointerMove(pointer, from + (to - from) * t);
        }
        events->PointerUp(pointer, to);
    }
    void Tap(int pointer, Vector2 at) {
        events->PointerDown(pointer, at);
        events->PointerUp(pointer, at);
    }
    std::vector<Request> RequestsOf(int player) const {
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.player == player) out.push_back(r);
        return out;
    }

    Engine engine;
    World& world = engine.GetWorld();
    EventSystem* events = nullptr;
    GameObject* canvasObject = nullptr;
    game::UIInput* router = nullptr;
    std::vector<Cluster> clusters;
    std::vector<FakeThrower*> throwers;
    std::vector<game::FrictionDetection*> detectors;
    std::vector<Request> requests;
};

} // namespace controlstest
