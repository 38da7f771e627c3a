// ComputerDriver: a computer player for one car. It plays through that player's own axes only
// ("Vertical<k>" aims, "Horizontal<k>" negative throws or lets go, positive flips), so its requests
// take the keyboard's road (KeyBoardInput, slider, router, hook thrower): the aim moves at the
// keyboard's speed and a press while the hook cools down does what a person's would.
//
// It sees what the player's screen shows and nothing else: the road inside the player's camera
// view (read the way the car's road detector reads the ground), its own car's pose and speed,
// the hook (where it is, whether it is ready) and the side the car lies on. Every frame it notes
// what it sees; a driver with a reaction delay acts on the note of that long ago. With no rope out
// it looks down its heading; when the road ahead ends within reach it tries every aim it allows on
// both sides (SwingPlanner), moves the aim to the best and throws when the aim is there; with a rope
// out it lets go when no later point of the swing would leave it a better road. On dirt it flips
// when the other side grips dirt better, and back on the road when that grips better there.
//
// Deterministic for a given delta, seed and input: its timing errors come from its own generator,
// seeded from the run's seed and its player index. Allocates nothing per frame once started.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/input/CameraGroundSight.h"
#include "game/input/ComputerDriverLevel.h"
#include "game/input/DelayLine.h"
#include "game/input/SwingPlanner.h"
#include "game/input/ViewRect.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Rigidbody2D;
class Transform;
} // namespace platform

namespace game {

class CarEngine;
class FrictionDetection;
class KeyBoardInput;
class SwingDamping;
class WrongWayDetector;
class ThrowHook;
class Tracker;

class ComputerDriver : public platform::Component {
public:
    static constexpr size_t maxAimValues = 64; // per side
    // The fastest frame rate whose notes fit the delay line; faster frames shorten the delay.
    static constexpr float maxFrameRate = 240.0f;
    static constexpr int groundTableBits = 18; // cells of ground it keeps, as a power of two
    // Its trail: the road it drove along from trailMemory to trailFresh seconds ago, across its
    // path out to the road's edges (at most trailHalfWidth metres each side), is the way back.
    static constexpr float trailMemory = 8.0f;
    static constexpr float trailFresh = 0.6f;
    static constexpr float trailHalfWidth = 8.0f;

    // Designer values.
    int playerID = 0;
    ComputerDriverLevel level;
    SwingPlanner::Settings planner;
    uint32_t seed = 1; // the run's seed
    // Tuning aid (off in games): prints to standard error every corner it sees, every throw,
    // release and flip, every stall and blow-up, with where the car is on the track (its tracker's
    // checkpoints, which the driver itself never looks at) and why it held back from a throw.
    bool logChoices = false;

    // What it saw in one frame.
    struct Seen {
        float seenAt = 0.0f;             // game time, seconds
        bool racing = false;             // a car of its own is in a running race
        bool alive = false;              // the car is not blown up
        ViewRect view;                   // the player's camera view
        platform::Vector2 position;      // metres
        platform::Vector2 heading{1, 0}; // the car's +x
        float speed = 0.0f;              // metres per second along the heading
        bool hookReady = false;
        bool ropesOut = false;
        platform::Vector2 hookPoint; // where the ropes hold, while they are out
        float aim = 0.0f;            // the marker's offset
        Ground under = Ground::Unseen;
        int side = 0;          // index of the side the car lies on
        bool wrongWay = false; // the display's "WRONG WAY" sign is up
        // The other cars on its screen.
        std::array<SwingPlanner::OtherCar, SwingPlanner::maxOtherCars> otherCars{};
        size_t otherCarCount = 0;
    };

    // Outputs of the last frame (axis values), for tests and the watcher.
    float vertical = 0.0f;
    float horizontal = 0.0f;
    // Counters for tests and the measurement tool.
    int throwsMade = 0;
    int releasesMade = 0;
    int flipsMade = 0;
    int cornersSeen = 0;
    int maxThrowsInOneCorner = 0;
    float lastThrowAim = 0.0f;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    // The aim magnitudes this driver may choose from, for a hook whose aim counts beyond minAim
    // and whose slider reaches maxAim; returns how many were written to out.
    size_t AimValues(float minAim, float maxAim, std::array<float, maxAimValues>& out) const;

    // The sight a driver would act on now (tests check the delay through it).
    const Seen* ActingOn() const { return acting; }

private:
    enum class Action { None, Throw, Release, Flip };
    // Why it made no throw in a frame (the log's reasons).
    enum class Hold : uint8_t {
        Acting,
        Reload,
        Open,
        Spent,
        NoThrow,
        Aiming,
        Later,
        NotWorth,
        Flip,
        Swinging,
        TurningRound,
        Waiting,
        Count
    };
    static const char* HoldName(Hold h);
    void Note(const char* what, const char* format, ...) const;
    void NoteBlowUp();

    bool Bind();
    void Look(Seen& seen);
    void Decide(const Seen& seen, float now, float dt);
    void DecideSwing(const Seen& seen, const SwingPlanner::Pose& pose, float now, float lead, bool offRoad);
    // Turning round after the display said it is going the wrong way: a throw to the roomier side,
    // let go once the car points back the way it came.
    bool DecideTurnRound(const Seen& seen, float now);
    void DecideCruise(const Seen& seen, const SwingPlanner::Pose& pose, float now, float dt, bool offRoad);
    bool FlipPays(const Seen& seen, float now) const;
    // Whether the next side grips dirt better than this one (a flip before a crossing).
    bool CrossingFlipPays(const Seen& seen, float now) const;
    // The share of its road speed the car keeps on dirt on its best side for dirt.
    float DirtPace() const;
    // The best throw to the aims ±levels[i] from a little further on (throwLookAhead, while the
    // road ahead lets the car run on), the marker moving toward each aim from now.
    // The car `ahead` seconds on, driving straight while the road it sees lets it (the time left
    // as it was); false once the road closes before it gets there.
    bool StraightOn(const SwingPlanner::Pose& pose, float ahead, bool offRoad, SwingPlanner::Pose& on) const;
    SwingPlanner::Throw LaterThrow(const SwingPlanner::Pose& pose, const float* levels, size_t levelCount,
                                   platform::Vector2 markerBase, float latency, float releaseAfter,
                                   bool offRoad) const;
    // The marker's base point in the car's frame (x forward, y left), metres.
    platform::Vector2 MarkerBase() const;
    // Whether the car on the rope has been slower than stallSpeed for stallTime since its throw.
    bool RopeStalled(const Seen& seen);
    void Schedule(Action action, float now);
    void Emit(Action action, float now);
    void SteerAim(float dt);
    void Write();
    void ResetPlan();
    float NextUniform();

    // What it found of its player's race (all looked up again when the race changes).
    platform::Ref<CarEngine> engine;
    platform::Ref<ThrowHook> hook;
    platform::Ref<FrictionDetection> detector;
    platform::Ref<platform::Rigidbody2D> body;
    platform::Ref<SwingDamping> damping;
    platform::Ref<WrongWayDetector> wrongWay;
    platform::Ref<platform::Transform> car;
    platform::Ref<platform::Camera> camera;
    platform::Ref<KeyBoardInput> keys;
    platform::Ref<Tracker> tracker;

    CameraGroundSight sight;
    SwingPlanner swingPlanner;
    DelayLine<Seen> seenLine;
    const Seen* acting = nullptr;
    Seen current;
    std::array<float, maxAimValues> aimValues{};
    size_t aimValueCount = 0;
    std::string verticalAxis;
    std::string horizontalAxis;
    uint32_t randomState = 1;

    // The plan.
    bool hasTarget = false;
    float targetAim = 0.0f;
    Action pending = Action::None;
    float pendingAt = 0.0f;
    Action awaiting = Action::None; // an action made that its sight does not show yet
    float awaitingUntil = 0.0f;
    int awaitingSide = 0;
    float hookUsedAt = -1.0e9f; // game time of its last throw or release, seconds
    float aimSpeed = 0.0f;      // slider units per second at full deflection, the keyboard's
    bool turningRound = false;
    platform::Vector2 turnRoundFrom; // the heading it had when it threw to turn round
    bool turnRoundAimChosen = false; // the aim of the turn round to come is chosen
    bool turnedRound = false;        // it has turned round since the wrong-way sign went up
    float turnRoundAim = 0.0f;       // that aim, signed
    bool inCorner = false;
    int cornerThrows = 0;
    platform::Vector2 releasedFrom;       // where it last let go
    float swingTurned = 0.0f;             // radians its sight has turned since its last throw
    platform::Vector2 swingHeading{1, 0}; // the heading that turn was last measured from
    platform::Vector2 cornerPlace;        // where the road ahead ended when the corner began
    float stallSince = -1.0f;             // sight time it went slower than stallSpeed; -1: not slow
    bool stallCounted = false;            // that stall has been a corner
    float ropeStallSince = -1.0f; // sight time it went slower than stallSpeed on the rope; -1: not slow
    bool thrownFromStall = false; // the rope out was thrown with the car slower than stallSpeed
    float nextPlanTime = 0.0f;
    bool crossingAhead = false; // the last plan saw a way across dirt straight ahead
    Ground lastGround = Ground::Unseen;
    float groundSince = 0.0f;

    // The log's memory.
    Hold hold = Hold::Acting;
    std::array<int, static_cast<size_t>(Hold::Count)> holdFrames{}; // frames per reason since it went slow
    std::array<int, static_cast<size_t>(Hold::Count)>
        cornerHolds{}; // frames per reason since the corner began
    bool wasAlive = false;
    float slowSince = -1.0f; // game time it went below the engine's heating speed; -1: not slow
    float throwAt = -1.0f;
    platform::Vector2 throwHeading{1, 0};
    float releaseAt = -1.0f;
    float cornerAt = -1.0f;
    SwingPlanner::Swing lastSwing; // the swing as it last looked at it, and its radius
    float lastSwingRadius = 0.0f;
    mutable const char* lastNote = "start"; // the last thing it noted, and when
    mutable float lastNoteAt = 0.0f;
    platform::Vector2 slowAt; // where it went slow
    Ground slowUnder = Ground::Unseen;
    float slowAhead = 0.0f;          // free road ahead when it went slow
    const char* slowAfter = "start"; // what it noted last before going slow, and how long before
    float slowAfterFor = 0.0f;
    int slowThrows = 0; // throws since it went slow
    // The last time another car came within logMeetDistance metres, and how long before going slow.
    static constexpr float logMeetDistance = 2.3f;
    float lastMetAt = -1.0e9f;
    float slowMetAgo = 1.0e9f;
};

} // namespace game
