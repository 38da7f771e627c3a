#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/camera/CameraLookAhead.h"
#include "game/camera/CameraRigPrefab.h"
#include "game/camera/FollowRig.h"
#include "game/camera/SplitCamera.h"
#include "game/hook/RopeScript.h"
#include "game/hook/ThrowHook.h"
#include "game/vehicle/RespawnTimer.h"
#include "platform/app/Engine.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace platform;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kTopSpeed = 14.0f; // the cars' moveSpeedMax

// A rig built by the game's recipe following a car that drives straight on at a fixed speed, seen
// through a screen of a given size (only its shape matters; nothing is drawn).
class LookAheadRun {
public:
    LookAheadRun(int screenWidth, int screenHeight, ViewportRect rect)
        : screen(Renderer::CreateSoftware(screenWidth, screenHeight)), width(screenWidth),
          height(screenHeight) {
        GameObject* rigObject = CameraRigPrefab::Build(world, nullptr, def);
        rig = rigObject->GetComponent<FollowRig>();
        camera = rigObject->GetComponentInChildren<Camera>();
        lookAhead = rigObject->GetComponentInChildren<CameraLookAhead>();
        rigObject->GetComponent<SplitCamera>()->SetCameraRect(rect);
        GameObject* carObject = world.CreateGameObject("car");
        car = carObject->transform();
        body = carObject->AddComponent<Rigidbody2D>();
        respawnTimer = carObject->AddComponent<RespawnTimer>();
        rig->SetTargetPlayer(car.Get());
        rig->SetInRaceTrack(true);
    }

    void Drive(float headingDegrees, float speed, double seconds) {
        const float a = headingDegrees * std::numbers::pi_v<float> / 180.0f;
        const Vector2 velocity{std::cos(a) * speed, std::sin(a) * speed};
        car->SetRotation(Quaternion::FromZAngle(headingDegrees));
        body->SetVelocity(velocity);
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            car->SetPosition(car->Position() + Vector3(velocity) * static_cast<float>(kFrame));
            engine.Frame(kFrame);
        }
    }

    // Whether a world point is drawn inside the camera's part of the screen.
    bool OnScreen(Vector3 world) const {
        const Vector2 p = camera->WorldToScreen({world.x, world.y}, width, height);
        const ViewportRect& r = camera->rect;
        const float left = r.x * width, right = (r.x + r.width) * width;
        const float top = (1.0f - r.y - r.height) * height, bottom = (1.0f - r.y) * height;
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // How far from the car, along a unit direction, the view reaches (to a centimetre).
    float ReachAlong(Vector3 direction) const {
        float reach = 0.0f;
        while (reach < 500.0f && OnScreen(car->Position() + direction * (reach + 0.01f))) reach += 0.01f;
        return reach;
    }

    CameraLookAheadDef def;
    Engine engine;
    World& world = engine.GetWorld();
    std::unique_ptr<Renderer> screen;
    int width, height;
    Ref<FollowRig> rig;
    Ref<Camera> camera;
    Ref<CameraLookAhead> lookAhead;
    Ref<Transform> car;
    Ref<Rigidbody2D> body;
    Ref<RespawnTimer> respawnTimer;
};

struct View {
    const char* what;
    int width, height;
    ViewportRect rect;
};
// Landscape and portrait windows, one player and each half of a split screen.
const View kViews[] = {
    {"one player, 16:9", 320, 180, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"one player, 9:16", 180, 320, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"right half, 16:9", 320, 180, {0.5f, 0.0f, 0.5f, 1.0f}},
    {"left half, 16:9", 320, 180, {0.0f, 0.0f, 0.5f, 1.0f}},
    {"right half, 9:16", 180, 320, {0.5f, 0.0f, 0.5f, 1.0f}},
    {"left half, 9:16", 180, 320, {0.0f, 0.0f, 0.5f, 1.0f}},
};

// The promise to the player: the road the car covers in the next 1.5 s, beyond its nose and a metre
// more, is on screen, and so is the car itself with some road behind it, for every heading.
TEST(CameraLookAhead, ShowsTheRoadOneAndAHalfSecondsAheadInEveryViewHeadingAndSpeed) {
    const float speeds[] = {0.0f, 5.0f, 10.0f, kTopSpeed};
    for (const View& view : kViews)
        for (float speed : speeds)
            for (int heading = 0; heading < 360; heading += 15) {
                SCOPED_TRACE(std::string(view.what) + ", heading " + std::to_string(heading) + ", speed " +
                             std::to_string(speed));
                LookAheadRun run(view.width, view.height, view.rect);
                run.Drive(static_cast<float>(heading), speed, 3.0);
                const float a = static_cast<float>(heading) * std::numbers::pi_v<float> / 180.0f;
                const Vector3 forward{std::cos(a), std::sin(a), 0.0f};
                const float needAhead = speed * 1.5f + run.def.carHalfLength + 1.0f;
                EXPECT_GE(run.ReachAlong(forward), needAhead);
                EXPECT_GE(run.ReachAlong(forward * -1.0f), run.def.carHalfLength + 0.5f);
            }
}

// The zoom answers the view's real shape: the narrow half of a portrait split screen is zoomed out
// until its width holds the span ahead, and a wide view is not zoomed out further than it needs.
TEST(CameraLookAhead, ZoomFollowsTheShorterSideOfTheView) {
    // One run at a time: the screen being drawn to is the engine's current one.
    auto sizeAtTopSpeed = [](int width, int height, ViewportRect rect) {
        LookAheadRun run(width, height, rect);
        run.Drive(0.0f, kTopSpeed, 3.0);
        return run.camera->orthographicSize;
    };
    const float shortHalf = sizeAtTopSpeed(320, 180, {0, 0, 1, 1}); // landscape: the height is short
    const float narrowAspect = (0.5f * 180.0f) / 320.0f;
    EXPECT_NEAR(sizeAtTopSpeed(180, 320, {0.5f, 0, 0.5f, 1}) * narrowAspect, shortHalf, 0.01f);
    // Standing still, the closest zoom.
    LookAheadRun still(320, 180, {0, 0, 1, 1});
    still.Drive(0.0f, 0.0f, 1.0);
    EXPECT_NEAR(still.camera->orthographicSize, still.def.minHalfExtent, 1e-4f);
}

// A change of speed eases the zoom in and out; it never jumps from one frame to the next.
// A view squarer than a landscape window (a split screen's half, a square window) is zoomed out
// until its longer side is as long as the landscape window's at the same speed, so the road along
// it reaches as far and the road round the corner after a bend is not cut off by its short sides; a
// view whose longer side already reaches that far (landscape, portrait, a portrait window's thin
// halves, a wider window) keeps the zoom its shorter side asks for, and with the share at 0 every
// view goes back to that.
TEST(CameraLookAhead, SquarishViewsReachAsFarAlongTheirLongSideAsTheLandscapeWindow) {
    struct Shape {
        const char* what;
        int width, height;
        ViewportRect rect;
        bool zoomedOutForLongSide; // the longer side, not the shorter, sets its zoom
    };
    const Shape shapes[] = {
        {"one player, 16:9", 320, 180, {0.0f, 0.0f, 1.0f, 1.0f}, false},
        {"one player, 9:16", 180, 320, {0.0f, 0.0f, 1.0f, 1.0f}, false},
        {"one player, 21:9", 420, 180, {0.0f, 0.0f, 1.0f, 1.0f}, false},
        {"one player, square", 240, 240, {0.0f, 0.0f, 1.0f, 1.0f}, true},
        {"one player, 4:3", 320, 240, {0.0f, 0.0f, 1.0f, 1.0f}, true},
        {"right half, 16:9", 320, 180, {0.5f, 0.0f, 0.5f, 1.0f}, true},
        {"left half, 16:9", 320, 180, {0.0f, 0.0f, 0.5f, 1.0f}, true},
        {"left half, 9:16", 180, 320, {0.0f, 0.0f, 0.5f, 1.0f}, false},
    };
    struct Seen {
        float size, aspect;
        float LongHalf() const { return aspect >= 1.0f ? size * aspect : size; }
        float ShortHalf() const { return aspect >= 1.0f ? size : size * aspect; }
    };
    const auto seenAt = [](const Shape& shape, float speed, float share) {
        LookAheadRun run(shape.width, shape.height, shape.rect);
        run.lookAhead->def.longSideShare = share;
        run.Drive(30.0f, speed, 3.0);
        return Seen{run.camera->orthographicSize, run.lookAhead->ViewAspect()};
    };
    for (float speed : {0.0f, 7.0f, kTopSpeed}) {
        const Seen reference = seenAt(shapes[0], speed, 1.0f);
        EXPECT_NEAR(seenAt(shapes[0], speed, 0.0f).size, reference.size, 1e-4f) << "landscape unchanged";
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.what) + ", speed " + std::to_string(speed));
            const Seen seen = seenAt(shape, speed, 1.0f);
            const Seen fitted = seenAt(shape, speed, 0.0f);
            EXPECT_NEAR(fitted.ShortHalf(), reference.ShortHalf(), 0.01f) << "the shorter side alone";
            EXPECT_GE(seen.LongHalf(), reference.LongHalf() - 0.01f);
            EXPECT_GE(seen.ShortHalf(), reference.ShortHalf() - 0.01f);
            if (shape.zoomedOutForLongSide) {
                EXPECT_NEAR(seen.LongHalf(), reference.LongHalf(), 0.01f);
                EXPECT_GT(seen.size, fitted.size * 1.1f);
            } else {
                EXPECT_NEAR(seen.size, fitted.size, 0.01f);
            }
        }
    }
    // A smaller share asks for that share of the landscape window's longer side (here still more
    // than a square view's shorter side needs).
    const Seen square = seenAt(shapes[3], kTopSpeed, 0.75f);
    EXPECT_NEAR(square.LongHalf(), 0.75f * seenAt(shapes[0], kTopSpeed, 1.0f).LongHalf(), 0.01f);
}

// A headless run that draws nothing has no renderer, but its screen pieces are laid out, and its
// computer drivers see, in the canvas's screen: the views take their shape from that screen too,
// so a split screen's half is zoomed as in a window of that size (a landscape guess left the
// drivers a view narrower than the look-ahead was sized for).
TEST(CameraLookAhead, WithNothingDrawnTheViewTakesTheCanvasScreensShape) {
    struct Case {
        int width, height;
        ViewportRect rect;
    };
    const Case cases[] = {
        {1280, 720, {0.5f, 0.0f, 0.5f, 1.0f}},
        {1280, 720, {0.0f, 0.0f, 1.0f, 1.0f}},
        {720, 1280, {0.0f, 0.0f, 0.5f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", view width " +
                     std::to_string(c.rect.width));
        float drawnSize = 0.0f;
        {
            LookAheadRun drawn(c.width, c.height, c.rect);
            drawn.Drive(0.0f, kTopSpeed, 3.0);
            drawnSize = drawn.camera->orthographicSize;
        }
        LookAheadRun headless(c.width, c.height, c.rect);
        headless.screen.reset();
        ASSERT_EQ(Renderer::Current(), nullptr);
        Canvas::SetScreenSize({static_cast<float>(c.width), static_cast<float>(c.height)});
        EXPECT_NEAR(headless.lookAhead->ViewAspect(), c.rect.width * c.width / static_cast<float>(c.height),
                    1e-4f);
        headless.Drive(0.0f, kTopSpeed, 3.0);
        EXPECT_NEAR(headless.camera->orthographicSize, drawnSize, 1e-3f);
    }
    Canvas::SetScreenSize({1920.0f, 1080.0f}); // the canvas's screen before any window sets it
}

TEST(CameraLookAhead, ZoomEasesWithoutJumps) {
    LookAheadRun run(320, 180, {0, 0, 1, 1});
    run.Drive(0.0f, kTopSpeed, 2.0);
    const float fast = run.camera->orthographicSize;
    float previous = fast;
    float largestStep = 0.0f;
    for (int i = 0; i < 120; ++i) {
        run.Drive(0.0f, kTopSpeed * 0.5f, kFrame * 1.01);
        largestStep = std::max(largestStep, std::fabs(run.camera->orthographicSize - previous));
        previous = run.camera->orthographicSize;
    }
    EXPECT_LT(run.camera->orthographicSize, fast - 1.0f); // it did zoom in
    EXPECT_LT(largestStep, 0.1f);                         // metres per frame at 60 frames a second
}

// When the car dies the tracker moves it to its respawn point in the same frame. The camera stays
// over the wreck, then glides to the respawn point and arrives before the car comes back.
TEST(CameraLookAhead, HoldsOverTheWreckThenGlidesToTheRespawnPoint) {
    LookAheadRun run(320, 180, {0, 0, 1, 1});
    run.Drive(0.0f, 1.5f, 2.0);
    const Vector3 wreck = run.car->Position();
    Transform* view = run.camera->transform();
    run.respawnTimer->isRespawning = true;
    run.body->SetVelocity({});
    const Vector3 respawnPoint = wreck + Vector3{-60.0f, 25.0f, 0.0f};
    run.car->SetPosition(respawnPoint);
    auto planar = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); };

    run.Drive(0.0f, 0.0f, run.def.deathHoldTime * 0.9);
    EXPECT_LT(planar(view->Position(), wreck), 0.01f) << "held over the wreck";
    EXPECT_TRUE(run.OnScreen(wreck));

    float largestStep = 0.0f;
    Vector3 previous = view->Position();
    for (double t = 0.0; t < run.def.deathHoldTime * 0.1 + run.def.deathGlideTime + 0.05; t += kFrame) {
        run.Drive(0.0f, 0.0f, kFrame * 1.01);
        largestStep = std::max(largestStep, planar(view->Position(), previous));
        previous = view->Position();
    }
    EXPECT_TRUE(run.OnScreen(respawnPoint)) << "at the respawn point";
    EXPECT_FALSE(run.OnScreen(wreck));
    // 65 m in 0.7 s with an eased start and end: no frame jumps more than twice the mean step.
    EXPECT_LT(largestStep, 2.0f * 65.0f / (run.def.deathGlideTime * 60.0f));
    EXPECT_LT(run.def.deathHoldTime + run.def.deathGlideTime, 2.0f) << "before the car is back";
}

// A player's screen pieces as the game lays them out (canvas units of a 1920x1080 reference): a tall
// aim slider along the outer edge of the view, the flip button beside its foot, the rank box in the
// outer top corner, and the clock at the top middle of the screen.
void AddPlayerPieces(LookAheadRun& run, bool controlsOnTheRight) {
    Canvas::SetScreenSize({static_cast<float>(run.width), static_cast<float>(run.height)});
    GameObject* canvas = run.world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    const float outer = controlsOnTheRight ? 1.0f : 0.0f, inward = controlsOnTheRight ? -1.0f : 1.0f;
    auto piece = [&](Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject* go = run.world.CreateGameObject("Piece", canvas->transform());
        auto* rt = go->AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchorMin = anchor;
            r.anchorMax = anchor;
            r.pivot = pivot;
            r.anchoredPosition = position;
            r.sizeDelta = size;
        });
        run.lookAhead->keepClearOf.emplace_back(rt);
    };
    const float edge = controlsOnTheRight ? run.camera->rect.x + run.camera->rect.width : run.camera->rect.x;
    piece({edge, 0.0f}, {outer, 0.0f}, {inward * 48.0f, 48.0f}, {150.0f, 620.0f});
    piece({edge, 0.0f}, {outer, 0.0f}, {inward * (48.0f + 150.0f + 36.0f), 48.0f}, {210.0f, 210.0f});
    piece({edge, 1.0f}, {outer, 1.0f}, {inward * 30.0f, -30.0f}, {420.0f, 200.0f});
    piece({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {380.0f, 100.0f});
}

// The player's own car is never drawn under that player's controls or HUD boxes, whichever way it
// heads, while the road 1.5 s ahead stays on screen.
TEST(CameraLookAhead, KeepsTheCarOutFromUnderItsPlayersScreenPieces) {
    const float speeds[] = {0.0f, 7.0f, kTopSpeed};
    for (const View& view : kViews)
        for (float speed : speeds)
            for (int heading = 0; heading < 360; heading += 15) {
                SCOPED_TRACE(std::string(view.what) + ", heading " + std::to_string(heading) + ", speed " +
                             std::to_string(speed));
                LookAheadRun run(view.width, view.height, view.rect);
                const bool controlsOnTheRight = !(view.rect.x == 0.0f && view.rect.width < 1.0f);
                AddPlayerPieces(run, controlsOnTheRight);
                const float a = static_cast<float>(heading) * std::numbers::pi_v<float> / 180.0f;
                const Vector3 forward{std::cos(a), std::sin(a), 0.0f};
                float worstOverlap = 0.0f;
                run.Drive(static_cast<float>(heading), speed, 1.0);
                for (int frame = 0; frame < 120; ++frame) {
                    run.Drive(static_cast<float>(heading), speed, kFrame * 1.01);
                    const Vector2 p = run.camera->WorldToScreen(
                        {run.car->Position().x, run.car->Position().y}, run.width, run.height);
                    const float ppu = run.camera->PixelsPerUnit(run.height);
                    const float reach = run.def.carHalfLength * ppu;
                    const Rectangle carRect{p.x - reach, static_cast<float>(run.height) - p.y - reach,
                                            2 * reach, 2 * reach};
                    for (const auto& ref : run.lookAhead->keepClearOf) {
                        const Rectangle r = ref->ScreenRect();
                        const float ox =
                            std::min(carRect.x + carRect.width, r.x + r.width) - std::max(carRect.x, r.x);
                        const float oy =
                            std::min(carRect.y + carRect.height, r.y + r.height) - std::max(carRect.y, r.y);
                        if (ox > 0.0f && oy > 0.0f)
                            worstOverlap = std::max(worstOverlap, std::min(ox, oy) / ppu);
                    }
                }
                EXPECT_EQ(worstOverlap, 0.0f) << "metres of the car under a piece";
                EXPECT_GE(run.ReachAlong(forward), speed * 1.5f + run.def.carHalfLength + 1.0f);
            }
}

// A hairpin taken on the rope: the car circles the hook at top speed. The heading turns a
// half circle in a second, so a view that looks along it points at the walls outside the bend;
// once the swing has begun, the hook, the car and the whole circle it swings round (the road
// into and out of the bend) are on screen in every view shape.
TEST(CameraLookAhead, ShowsTheWholeSwingRoundTheHook) {
    const float radius = 6.0f;
    for (const View& view : kViews)
        for (float turn : {1.0f, -1.0f})
            for (bool pieces : {false, true}) {
                SCOPED_TRACE(std::string(view.what) + (turn > 0.0f ? ", left" : ", right") +
                             (pieces ? ", with the player's screen pieces" : ""));
                LookAheadRun run(view.width, view.height, view.rect);
                if (pieces) AddPlayerPieces(run, !(view.rect.x == 0.0f && view.rect.width < 1.0f));
                ThrowHook* hook = run.car->gameObject()->AddComponent<ThrowHook>();
                GameObject* head = run.world.CreateGameObject("hook head");
                RopeScript* rope = head->AddComponent<RopeScript>();
                rope->SetEnabled(false); // it stays where it landed
                run.Drive(0.0f, kTopSpeed, 1.0);
                const Vector3 start = run.car->Position();
                const Vector3 centre = start + Vector3{0.0f, turn * radius, 0.0f};
                head->transform()->SetPosition(centre);
                hook->hasRopes = true;
                hook->ropes.assign(1, Ref<RopeScript>(rope));
                const float spin = kTopSpeed / radius; // radians per second
                int missed = 0, circleMissed = 0;
                for (int frame = 1; frame <= 150; ++frame) {
                    const float angle = spin * static_cast<float>(frame * kFrame);
                    const float heading = turn * angle;
                    const Vector3 offset{std::sin(angle) * radius, -turn * std::cos(angle) * radius, 0.0f};
                    run.car->SetPosition(centre + offset);
                    run.car->SetRotation(
                        Quaternion::FromZAngle(heading * 180.0f / std::numbers::pi_v<float>));
                    run.body->SetVelocity({std::cos(heading) * kTopSpeed, std::sin(heading) * kTopSpeed});
                    run.engine.Frame(kFrame);
                    if (frame < 40) continue; // the view eases over to the hook
                    if (!run.OnScreen(run.car->Position()) || !run.OnScreen(centre)) ++missed;
                    for (int k = 0; k < 16; ++k) {
                        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 8.0f;
                        if (!run.OnScreen(centre + Vector3{std::cos(a) * radius, std::sin(a) * radius, 0.0f}))
                            ++circleMissed;
                    }
                }
                EXPECT_EQ(missed, 0) << "frames with the car or the hook off screen";
                EXPECT_EQ(circleMissed, 0) << "points of the swing circle off screen";
            }
}

} // namespace
