// PhysicsWorld2D: the engine system that owns the Box2D world (top view: no gravity, metres) and
// runs it in the engine's fixed steps. Add it once to the engine
// (engine.AddSystem(std::make_unique<PhysicsWorld2D>())); components find it through Current().
//
// Each fixed step, after every FixedUpdate:
//  1. transforms that code moved (Transform::hasChanged) are given to their bodies: a teleport, or
//     for a kinematic body a glide through the step (see Rigidbody2D); colliders whose place on
//     their body, body or layer changed are rebuilt; pending joints are built; forces accumulated
//     since the last step are applied;
//  2. Box2D steps subSteps times (dt / subSteps each, forces applied to every sub-step);
//  3. every body that moves writes its pose back to its transform (parents before children);
//     hasChanged is cleared on what physics wrote;
//  4. the loose-piece integrator (Physics3D) steps;
//  5. trigger enter and leave, collected during the step, are delivered through
//     World::SendTriggerEnter/SendTriggerExit to both objects, each with the other collider.
// No game code runs while Box2D steps, so nothing can create or destroy bodies under it.
//
// Triggers: a pair of colliders (one of them a trigger) enters once, however many fixtures touch,
// and leaves once; the older collider's object hears first. Trigger pairs are any collider pair
// whose layers collide and where one side is a trigger (walls included); a pair of a kinematic and
// a static body only with Rigidbody2D::useFullKinematicContacts. Switching a collider off (component
// disabled, object deactivated, body switched off) ends its overlaps; those leaves are delivered after the
// next step like all others, but if the collider is destroyed before then they are delivered during its
// destruction, while it is still valid, so a callback never sees a dead collider.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

class b2World;
class b2Body;
class b2Fixture;

namespace platform {

class Rigidbody2D;
class Collider2D;
class HingeJoint2D;

class PhysicsWorld2D : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The physics world of the running engine, or null.
    static PhysicsWorld2D* Current();

    // Solver settings, read every step.
    int velocityIterations = 8;
    int positionIterations = 3;
    int subSteps = 1;
    // Off by default: a resting body that sleeps would not notice a trigger switched on, moved or
    // re-filtered onto it until something woke it, and the game has only a handful of bodies.
    bool allowSleeping = false;
    // Kinematic bodies glide to a transform moved by code when the jump is at most this long and
    // turns at most this far; longer jumps teleport (a respawn should not sweep the track).
    float kinematicTeleportDistance = 2.0f; // metres
    float kinematicTeleportAngle = 90.0f;   // degrees

    void FixedStep(float dt) override;
    void Shutdown() override;

    // Bodies and joints in existence, switched on or not (their components count themselves in
    // and out): the world's lists keep room for all of them, so switching pooled pieces on during
    // play - a rope's nodes - never grows a list.
    void NoteBodyMade();
    void NoteBodyGone();
    void NoteJointMade();
    void NoteJointGone();

    // Layer collision matrix (32 x 32, symmetric; all pairs collide at first). Applies to triggers
    // too. Changing it re-filters the existing contacts.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    // Bit b set: layer collides with layer b.
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);

    // First collider (in creation order of fixtures) whose shape contains the point and whose
    // object's layer is in the mask, or null.
    Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = 0xFFFFFFFFu) const;
    // Whether a solid collider (not a trigger) whose object's layer is in the mask crosses the
    // segment from `from` to `to`.
    bool Linecast(Vector2 from, Vector2 to, uint32_t layerMask = 0xFFFFFFFFu) const;

    // True while Box2D is inside its step.
    bool IsStepping() const;
    // Number of trigger callbacks waiting for delivery.
    size_t PendingTriggerEvents() const;

    b2World* NativeWorld() const { return world.get(); }
    // The static body that colliders without a Rigidbody2D are fixed to.
    b2Body* GroundBody() const { return ground; }

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    class ContactRelay;

    struct TriggerEvent {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool enter = true;
        bool done = false;
    };
    struct TouchingPair {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        int count = 0;
    };
    using PairKey = std::pair<uint64_t, uint64_t>;
    // An enter being handed out; a leave of the same pair raised meanwhile goes only to the sides
    // that were already told of the enter.
    struct InFlight {
        PairKey key;
        bool aStarted = false;
        bool bStarted = false;
        bool ended = false;
    };
    // A trigger overlap that this layer finds itself (kinematic bodies with full kinematic
    // contacts), per fixture pair (fa < fb).
    struct KinematicOverlap {
        b2Fixture* fa = nullptr;
        b2Fixture* fb = nullptr;
        Collider2D* ca = nullptr;
        Collider2D* cb = nullptr;
    };

    // Components register while active and enabled.
    void AdoptExisting();
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void BodyDestroyed(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void ColliderDestroyed(Collider2D* c);
    void RebuildCollider(Collider2D* c);
    void AddJoint(HingeJoint2D* j);
    void RemoveJoint(HingeJoint2D* j);

    void CreateNativeBody(Rigidbody2D* rb);
    void DestroyNativeBody(Rigidbody2D* rb);
    void ApplyBodySettings(Rigidbody2D* rb);
    void UpdateMass(Rigidbody2D* rb);
    void SetBodySimulated(Rigidbody2D* rb, bool on);
    Rigidbody2D* ResolveBody(const Collider2D* c) const;
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void ReattachCollidersOf(Rigidbody2D* rb);
    void DestroyNativeJoint(HingeJoint2D* j);
    void DestroyJointsOn(b2Body* body);
    bool TryBuildJoint(HingeJoint2D* j);

    void SyncTransformsToBodies(float dt);
    void ApplyForces();
    void FinishGlides();
    void WriteBodiesToTransforms();
    void UpdateKinematicOverlaps();
    // After a filter change: drops contacts that are no longer wanted and finds new ones in the
    // coming step (Box2D would otherwise wait a step more).
    void RefilterAll();

    // Trigger bookkeeping.
    void BeginTouch(Collider2D* a, Collider2D* b);
    void EndTouch(Collider2D* a, Collider2D* b);
    void EndAllTouches(Collider2D* c);
    void DeliverTriggerEvents();
    void DeliverEventsOf(Collider2D* c);
    void DeliverOne(const TriggerEvent& e);
    void CompactEvents();
    static PairKey KeyOf(const Collider2D* a, const Collider2D* b);
    // Leaves for the kinematic overlaps of a fixture that is going away.
    void EndKinematicOverlapsOf(b2Fixture* f);

    std::unique_ptr<b2World> world;
    std::unique_ptr<ContactRelay> relay;
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> hierarchyScratch; // reused by ReattachCollidersOf
    std::vector<HingeJoint2D*> joints;
    std::array<uint32_t, 32> layerMasks;
    std::vector<std::pair<PairKey, TouchingPair>> touching; // sorted by key
    std::vector<TriggerEvent> events;
    std::vector<InFlight> inFlight;
    int deliveryDepth = 0;
    std::vector<KinematicOverlap> kinematicOverlaps;
    std::vector<std::pair<int, Rigidbody2D*>> writeOrder; // kept to spare an allocation per step
    size_t bodiesMade = 0;
    size_t jointsMade = 0;
    // Box2D keeps bodies and joints in blocks it takes from the heap a chunk at a time and never
    // gives back. Before a step, when more bodies or joints were made than the blocks were last
    // made ready for, as many native ones are made and destroyed again at once, so that a pooled
    // piece switched on later in play (the longest rope's nodes) finds a free block.
    void WarmNativeBlocks();
    size_t warmBodies = 0;
    size_t warmJoints = 0;
    std::vector<KinematicOverlap> overlapScratch;
    std::vector<b2Fixture*> queryScratch;
};

} // namespace platform
