/*
 * Runs a Box2D world for the scene's bodies, colliders and hinge joints. Components register here
 * and hold native pointers that this class sets and clears. A fixed step carries transform changes
 * into the bodies, steps Box2D, writes the poses back and then hands out trigger events. Touches
 * come from two sources, Box2D's sensor contacts and a separate search among non-dynamic bodies;
 * both are counted per collider pair in one list, so game code hears one enter and one leave
 * however many shapes meet. Events are queued during the work and delivered once Box2D is
 * unlocked.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

PhysicsWorld2D* currentPhysics = nullptr;

constexpr float kPi = 3.14159265358979323846f;

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// A layer outside 0..31 is treated as layer 0, which keeps array indexing and shifts in range: an
// object on layer 40 collides as one on layer 0.
int LayerIndex(int layer) {
    return (layer >= 0 && layer < 32) ? layer : 0;
}

float ZAngleRadians(const Transform* t) {
    return t->Rotation().ZAngle() * Quaternion::kDegToRad;
}

// The same angle moved into (-pi, pi].
float WrapRadians(float a) {
    a = std::fmod(a, 2.0f * kPi);
    if (a <= -kPi) a += 2.0f * kPi;
    if (a > kPi) a -= 2.0f * kPi;
    return a;
}

// 350 becomes -10, 540 becomes 180 and -180 becomes 180, so a difference of angles turns into the
// shortest turn.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

b2BodyType NativeType(Rigidbody2D::BodyType t) {
    switch (t) {
    case Rigidbody2D::BodyType::Dynamic: return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// A move of a body's transform also moves what hangs below it, so the flags are cleared through
// the whole subtree.
void ClearChangedBelow(Transform* t) {
    t->hasChanged = false;
    for (int i = 0; i < t->ChildCount(); ++i) ClearChangedBelow(t->GetChild(i));
}

int Depth(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Position and z angle only. Box2D bodies have no scale, so a scaled object's scale ends up in its
// colliders' shapes instead.
Affine2D BodyFrameOf(const Transform* t) {
    return Affine2D::Frame(t->Position().XY(), ZAngleRadians(t));
}

// Where a collider's local space lands in the space of the body it is fixed to (or the world).
Affine2D ColliderToBody(const Collider2D* c, const Rigidbody2D* rb) {
    const Affine2D toWorld = Affine2D::FromMatrix(c->transform()->LocalToWorldMatrix());
    if (!rb) return toWorld;
    // Applied right to left: collider space to world, then world to body. With an unturned body at
    // x = 10, a collider whose origin is at x = 12 lands at x = 2.
    return BodyFrameOf(rb->transform()).Inverse() * toWorld;
}

} // namespace

// Box2D's callbacks. They run inside the step (or inside a fixture's destruction) and only record;
// game code hears of it when the events are delivered.
class PhysicsWorld2D::ContactRelay : public b2ContactListener, public b2ContactFilter {
public:
    explicit ContactRelay(PhysicsWorld2D& o) : owner(o) {}

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider2D* a = ColliderOf(fa);
        const Collider2D* b = ColliderOf(fb);
        // The layer table can only veto a pair; one it lets through still has to pass Box2D's own
        // filter.
        if (a && b && !owner.LayersCollide(a->gameObject()->layer, b->gameObject()->layer)) return false;
        return b2ContactFilter::ShouldCollide(fa, fb);
    }
    void BeginContact(b2Contact* contact) override { Relay(contact, true); }
    void EndContact(b2Contact* contact) override { Relay(contact, false); }

private:
    void Relay(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Contacts between two solid fixtures raise no events; at least one side has to be a
        // sensor.
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return;
        if (begin)
            owner.BeginTouch(a, b);
        else
            owner.EndTouch(a, b);
    }

    PhysicsWorld2D& owner;
};

PhysicsWorld2D* PhysicsWorld2D::Current() {
    return currentPhysics;
}

PhysicsWorld2D::PhysicsWorld2D()
    : world(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), relay(std::make_unique<ContactRelay>(*this)) {
    // All bits set: every layer collides with every other until a mask is changed.
    layerMasks.fill(0xFFFFFFFFu);
    touching.reserve(256);
    events.reserve(256);
    // Room for a race's worth of bodies (cars with long ropes out, a rope node being a body and a
    // joint, and decor) from the start: a rope longer than any before in the race must not grow
    // these lists inside a frame.
    constexpr size_t kBodiesExpected = 512;
    bodies.reserve(kBodiesExpected);
    colliders.reserve(kBodiesExpected);
    joints.reserve(kBodiesExpected);
    writeOrder.reserve(kBodiesExpected);
    world->SetContactListener(relay.get());
    world->SetContactFilter(relay.get());
    b2BodyDef def;
    // A default body definition is static, at the origin and unturned, so the ground's local space
    // is world space. Colliders without a body and joints without a connected body are fixed to it
    // with world coordinates.
    ground = world->CreateBody(&def);
    currentPhysics = this;
    // Components enabled before this world existed found no Current() to register with, so they
    // are picked up now.
    AdoptExisting();
}

PhysicsWorld2D::~PhysicsWorld2D() {
    Shutdown();
    // Shutdown puts the listener back when it is done, so it has to come off again before the
    // world goes.
    world->SetContactListener(nullptr);
    world->SetContactFilter(nullptr);
    world.reset();
}

void PhysicsWorld2D::Shutdown() {
    // The world is about to be torn down: let go of every component without telling game code
    // about leaves while everything goes.
    for (HingeJoint2D* j : joints) {
        j->joint = nullptr;
        // With physics null, a later OnDisable of the joint has nothing to call. Emptying the
        // lists also lets Shutdown run a second time, as it does when called before the
        // destructor.
        j->physics = nullptr;
    }
    for (Collider2D* c : colliders) {
        c->fixtures.clear();
        c->fixtureBody = nullptr;
        c->attachedBody = nullptr;
        c->physics = nullptr;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->body = nullptr;
        rb->physics = nullptr;
    }
    joints.clear();
    colliders.clear();
    bodies.clear();
    touching.clear();
    events.clear();
    kinematicOverlaps.clear();
    if (world) {
        // Bodies go with their fixtures and joints; Box2D must not call back into us meanwhile.
        world->SetContactListener(nullptr);
        for (b2Body* b = world->GetBodyList(); b;) {
            // Read before DestroyBody, which frees b along with its link.
            b2Body* next = b->GetNext();
            if (b != ground) world->DestroyBody(b);
            b = next;
        }
        world->SetContactListener(relay.get());
    }
    // A world made later may already have taken the pointer; it is not cleared for that one.
    if (currentPhysics == this) currentPhysics = nullptr;
}

void PhysicsWorld2D::AdoptExisting() {
    World* w = World::Current();
    if (!w) return;
    std::vector<Rigidbody2D*> rbs;
    w->FindObjectsOfType(rbs, true);
    // Bodies go first, so that the colliders after them find native bodies to build on. Joints are
    // only listed here and are built in the next step.
    for (Rigidbody2D* rb : rbs)
        if (rb->IsActiveAndEnabled()) AddBody(rb);
    std::vector<Collider2D*> cs;
    w->FindObjectsOfType(cs, true);
    for (Collider2D* c : cs)
        if (c->IsActiveAndEnabled()) AddCollider(c);
    std::vector<HingeJoint2D*> js;
    w->FindObjectsOfType(js, true);
    for (HingeJoint2D* j : js)
        if (j->IsActiveAndEnabled()) AddJoint(j);
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld2D::NoteBodyMade() {
    // Room is made when the component is constructed, not when it is enabled. With a capacity of
    // 512, the 513th body raises it to max(513, 1024) = 1024.
    if (++bodiesMade <= bodies.capacity()) return;
    // Doubling, so a pool made in one go costs a handful of reallocations, not one per body.
    const size_t room = std::max(bodiesMade, 2 * bodies.capacity());
    bodies.reserve(room);
    writeOrder.reserve(room);
}

void PhysicsWorld2D::NoteBodyGone() {
    if (bodiesMade > 0) --bodiesMade;
}

void PhysicsWorld2D::NoteJointMade() {
    if (++jointsMade <= joints.capacity()) return;
    joints.reserve(std::max(jointsMade, 2 * joints.capacity()));
}

void PhysicsWorld2D::NoteJointGone() {
    if (jointsMade > 0) --jointsMade;
}

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    // A body already registered is left alone, so a second call cannot list it twice.
    if (rb->physics) return;
    rb->physics = this;
    bodies.push_back(rb);
    // The step's write order lists every body; it grows with the list here, not during a step.
    if (writeOrder.capacity() < bodies.capacity()) writeOrder.reserve(bodies.capacity());
    // The order matters: fixtures need the native body, and UpdateMass scales the inertia that
    // those fixtures give.
    CreateNativeBody(rb);
    ReattachCollidersOf(rb);
    UpdateMass(rb);
    // Joints at either end of this body get another try in the next step, including those that
    // TryBuildJoint had given up on.
    for (HingeJoint2D* j : joints)
        if (j->gameObject() == rb->gameObject() || j->connectedBody.Get() == rb) j->dirty = true;
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    if (rb->physics != this) return;
    // This detaches the colliders but leaves their attachedBody set, so they wait for the body to
    // be enabled again instead of dropping to the ground.
    DestroyNativeBody(rb);
    bodies.erase(std::remove(bodies.begin(), bodies.end(), rb), bodies.end());
    rb->physics = nullptr;
}

void PhysicsWorld2D::BodyDestroyed(Rigidbody2D* rb) {
    // Colliders that waited for this body fall to the next body up, or to the ground.
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        // The raw pointer is compared because Get() no longer yields an object that is being
        // destroyed.
        if (c->attachedBody.RawUnchecked() != rb) continue;
        DetachCollider(c);
        // ResolveBody passes over a body whose destroying flag is set, so the search goes on to
        // the parents.
        AttachCollider(c);
        if (Rigidbody2D* now = c->attachedBody.Get()) UpdateMass(now);
    }
}

void PhysicsWorld2D::CreateNativeBody(Rigidbody2D* rb) {
    // Box2D refuses to create bodies while it is stepping. body then stays null, which the other
    // methods take as no native body.
    if (rb->body || world->IsLocked()) return;
    const Transform* t = rb->transform();
    b2BodyDef def;
    def.type = NativeType(rb->bodyType);
    const Vector2 p = t->Position().XY();
    def.position.Set(p.x, p.y);
    def.angle = ZAngleRadians(t);
    // The velocity saved by DestroyNativeBody comes back here, so a body switched off and on again
    // keeps its motion.
    def.linearVelocity.Set(rb->velocityState.x, rb->velocityState.y);
    def.angularVelocity = rb->angularVelocityState * Quaternion::kDegToRad;
    def.linearDamping = std::max(rb->linearDrag, 0.0f);
    def.angularDamping = std::max(rb->angularDrag, 0.0f);
    def.fixedRotation = rb->fixedRotation;
    def.bullet = rb->continuousCollision;
    def.enabled = rb->simulated;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body = world->CreateBody(&def);
}

void PhysicsWorld2D::DestroyNativeBody(Rigidbody2D* rb) {
    b2Body* b = rb->body;
    if (!b) return;
    const b2Vec2 v = b->GetLinearVelocity();
    rb->velocityState = {v.x, v.y};
    rb->angularVelocityState = b->GetAngularVelocity() * Quaternion::kRadToDeg;
    // Joints first, so no HingeJoint2D keeps a pointer into a dead body.
    DestroyJointsOn(b);
    // Detaching one collider at a time ends its touches with leave events and clears its fixture
    // pointers before Box2D frees the fixtures along with the body.
    for (Collider2D* c : colliders)
        if (c->fixtureBody == b) DetachCollider(c);
    world->DestroyBody(b);
    rb->body = nullptr;
    // Forces and move orders not yet used are dropped; they do not carry over to the next native
    // body.
    rb->pendingForce = {};
    rb->pendingTorque = 0.0f;
    rb->pendingPointForces.clear();
    rb->hasMoveTarget = rb->hasMovePosition = rb->hasMoveRotation = false;
    rb->gliding = false;
}

void PhysicsWorld2D::ApplyBodySettings(Rigidbody2D* rb) {
    b2Body* b = rb->body;
    if (!b) return;
    if (b->GetType() != NativeType(rb->bodyType)) b->SetType(NativeType(rb->bodyType));
    b->SetLinearDamping(std::max(rb->linearDrag, 0.0f));
    b->SetAngularDamping(std::max(rb->angularDrag, 0.0f));
    if (b->IsFixedRotation() != rb->fixedRotation) b->SetFixedRotation(rb->fixedRotation);
    b->SetBullet(rb->continuousCollision);
    if (b->IsEnabled() != rb->simulated) SetBodySimulated(rb, rb->simulated);
    // Changing the type or the fixed rotation makes Box2D work out the mass from the densities
    // again, so the configured mass has to be put back last.
    UpdateMass(rb);
}

// Makes the body weigh rb->mass whatever its shapes add up to. It has to run again whenever the
// body gains or loses fixtures, because the inertia is taken from them.
void PhysicsWorld2D::UpdateMass(Rigidbody2D* rb) {
    b2Body* b = rb->body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Starts from the shapes' own mass, so repeated calls do not scale a value that is already
    // scaled.
    b->ResetMassData();
    // Without a positive mass the one given by the densities stays.
    if (rb->mass <= 0.0f) return;
    b2MassData md;
    b->GetMassData(&md);
    // With shapes of mass 4 and inertia 2, a wanted mass of 10 gives I = 2 * 10 / 4 = 5. One
    // factor is enough because inertia grows in proportion to mass about any point.
    if (md.mass > 0.0f) {
        // Same shape of distribution, scaled to the wanted total; I is about the body origin.
        md.I *= rb->mass / md.mass;
        md.mass = rb->mass;
    } else {
        // No shapes to take the inertia from: that of a disc half a metre across.
        md.mass = rb->mass;
        md.center.SetZero();
        md.I = 0.5f * rb->mass * 0.25f * 0.25f;
    }
    // The centre of mass stays where the shapes put it, or at the body origin if there are none
    // with mass.
    b->SetMassData(&md);
}

void PhysicsWorld2D::SetBodySimulated(Rigidbody2D* rb, bool on) {
    b2Body* b = rb->body;
    if (!b || b->IsEnabled() == on) return;
    b->SetEnabled(on);
    if (!on) {
        for (Collider2D* c : colliders) {
            if (c->fixtureBody != b) continue;
            // The fixtures stay on the body for when it is enabled again. Overlaps found by
            // UpdateKinematicOverlaps are unknown to Box2D, so they have to be ended by hand.
            for (b2Fixture* f : c->fixtures) EndKinematicOverlapsOf(f);
            EndAllTouches(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Colliders

Rigidbody2D* PhysicsWorld2D::ResolveBody(const Collider2D* c) const {
    // The nearest body counts, starting with the collider's own object. Whether it is enabled is
    // not asked: a collider under a switched-off body belongs to that body and waits for it.
    for (const Transform* t = c->transform(); t; t = t->Parent()) {
        Rigidbody2D* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        if (rb && !rb->destroying) return rb;
    }
    return nullptr;
}

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    if (c->physics) return;
    c->physics = this;
    colliders.push_back(c);
    AttachCollider(c);
    if (Rigidbody2D* rb = c->attachedBody.Get()) UpdateMass(rb);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    if (c->physics != this) return;
    // Kept in a local because attachedBody is cleared below, while the mass can only be updated
    // once the fixtures are gone.
    Rigidbody2D* rb = c->attachedBody.Get();
    DetachCollider(c);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    c->physics = nullptr;
    c->attachedBody = nullptr;
    if (rb) UpdateMass(rb);
}

void PhysicsWorld2D::ColliderDestroyed(Collider2D* c) {
    // Events still queued for this collider go out now, since DeliverOne drops an event once one
    // of its colliders can no longer be reached.
    DeliverEventsOf(c);
}

void PhysicsWorld2D::RebuildCollider(Collider2D* c) {
    if (c->physics != this) return;
    Rigidbody2D* before = c->attachedBody.Get();
    DetachCollider(c);
    AttachCollider(c);
    Rigidbody2D* after = c->attachedBody.Get();
    if (before) UpdateMass(before);
    // Both bodies need new mass data if the collider moved from one to the other; the second test
    // saves doing the same body twice.
    if (after && after != before) UpdateMass(after);
}

// Old fixtures are not removed here, so a collider that already has some must go through
// DetachCollider first.
void PhysicsWorld2D::AttachCollider(Collider2D* c) {
    Rigidbody2D* rb = ResolveBody(c);
    // Set even when the body has no native body yet; ReattachCollidersOf finds waiting colliders
    // by it.
    c->attachedBody = rb;
    b2Body* target = rb ? rb->body : ground;
    c->builtLayer = c->gameObject()->layer;
    if (!target || world->IsLocked()) return; // waits for its body
    const Affine2D toBody = ColliderToBody(c, rb);
    b2FixtureDef def;
    def.friction = std::max(c->material.friction, 0.0f);
    def.restitution = std::max(c->material.bounciness, 0.0f);
    def.density = std::max(c->density, 0.0f);
    def.isSensor = c->isTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    ShapeBuilder builder(target, toBody, def, c->fixtures);
    c->BuildShapes(builder);
    c->fixtureBody = target;
    // Remembered so that SyncTransformsToBodies can tell a collider that moved against its body
    // from one that moved along with it.
    c->builtToBody = toBody;
    if (builder.RefusedCount() > 0)
        Log::Warning("collider on '" + c->gameObject()->name + "': " + builder.LastError() +
                     "; shape left out");
}

void PhysicsWorld2D::EndKinematicOverlapsOf(b2Fixture* f) {
    for (size_t i = 0; i < kinematicOverlaps.size();) {
        const KinematicOverlap& o = kinematicOverlaps[i];
        if (o.fa == f || o.fb == f) {
            // EndTouch comes before the erase because o refers into the list. The erase moves the
            // next entry to index i, so i does not advance in this branch.
            EndTouch(o.ca, o.cb);
            kinematicOverlaps.erase(kinematicOverlaps.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void PhysicsWorld2D::DetachCollider(Collider2D* c) {
    if (c->fixtureBody) {
        for (b2Fixture* f : c->fixtures) {
            // This has to come before DestroyFixture: the overlap list holds raw fixture pointers,
            // and a later fixture could be given the same address.
            EndKinematicOverlapsOf(f);
            // Box2D reports the end of touching sensor contacts from here (EndContact).
            c->fixtureBody->DestroyFixture(f);
        }
    }
    c->fixtures.clear();
    c->fixtureBody = nullptr;
    // Whatever is still recorded for this collider cannot touch any more.
    EndAllTouches(c);
}

void PhysicsWorld2D::ReattachCollidersOf(Rigidbody2D* rb) {
    // Only colliders under the body can fall to it, and only those already on it can leave it: the
    // body's own hierarchy is walked instead of resolving every collider of the world (a rope node,
    // switched on and off all race long, has none at all). The pass below keeps the world's order.
    hierarchyScratch.clear();
    rb->gameObject()->GetComponentsInChildren(hierarchyScratch, true);
    // The mark lets the loop below test in constant time whether a collider is under the body.
    for (Collider2D* c : hierarchyScratch)
        if (c->physics == this) c->reattachCandidate = true;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        if (c->attachedBody.RawUnchecked() != rb && !c->reattachCandidate) continue;
        c->reattachCandidate = false;
        Rigidbody2D* before = c->attachedBody.Get();
        // A collider below this body may have a nearer body of its own; it stays with that one.
        if (before != rb && ResolveBody(c) != rb) continue;
        DetachCollider(c);
        AttachCollider(c);
        // The body that lost the collider is updated here; the new owner is left to AddBody, which
        // does it once after this call.
        if (before && before != rb) UpdateMass(before);
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld2D::AddJoint(HingeJoint2D* j) {
    if (j->physics) return;
    j->physics = this;
    // Nothing is built yet. The next step does it, once the bodies have taken their poses from the
    // transforms.
    j->dirty = true;
    joints.push_back(j);
}

void PhysicsWorld2D::RemoveJoint(HingeJoint2D* j) {
    if (j->physics != this) return;
    DestroyNativeJoint(j);
    joints.erase(std::remove(joints.begin(), joints.end(), j), joints.end());
    j->physics = nullptr;
    // Flagged so that the joint is built afresh when the component is enabled again.
    j->dirty = true;
}

void PhysicsWorld2D::DestroyNativeJoint(HingeJoint2D* j) {
    if (!j->joint) return;
    world->DestroyJoint(j->joint);
    j->joint = nullptr;
}

void PhysicsWorld2D::DestroyJointsOn(b2Body* body) {
    b2JointEdge* edge = body->GetJointList();
    while (edge) {
        b2Joint* joint = edge->joint;
        // Moves on first, because the edge lives inside the joint that is about to be destroyed.
        edge = edge->next;
        if (auto* hinge = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer)) {
            hinge->joint = nullptr;
            // The hinge stays listed and flagged, so later steps try to rebuild it once both
            // bodies have native bodies again.
            hinge->dirty = true;
        }
        world->DestroyJoint(joint);
    }
}

// Returns whether a native joint exists afterwards. The dirty flag decides about later tries: it
// stays set while a body is missing, so each step asks again, and is cleared when the joint is
// built or cannot be built as configured.
bool PhysicsWorld2D::TryBuildJoint(HingeJoint2D* j) {
    if (j->joint) {
        j->dirty = false;
        return true;
    }
    Rigidbody2D* own = j->GetComponent<Rigidbody2D>();
    if (!own || !own->body) return false; // waits for its body
    Rigidbody2D* other = j->connectedBody.Get();
    if (!other && j->connectedBody.RawUnchecked() != nullptr) {
        // The connected body was destroyed: loose until connectedBody is set again.
        j->dirty = false;
        return false;
    }
    if (other == own) {
        Log::Warning("hinge joint on '" + j->gameObject()->name +
                     "' is connected to its own body; left loose");
        j->dirty = false;
        return false;
    }
    if (other && !other->body) return false; // waits for the other body
    b2Body* bodyA = own->body;
    b2Body* bodyB = other ? other->body : ground;
    b2RevoluteJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA.Set(j->anchor.x, j->anchor.y);
    // With body A at (1, 0), an anchor of (0.5, 0) and body B at (3, 0), both unturned, the world
    // point is (1.5, 0) and the connected anchor becomes (-1.5, 0). The result overwrites the
    // field, so code reading connectedAnchor sees the computed value.
    if (j->autoConfigureConnectedAnchor) {
        const b2Vec2 w = bodyA->GetWorldPoint(def.localAnchorA);
        const b2Vec2 local = bodyB->GetLocalPoint(w);
        j->connectedAnchor = {local.x, local.y};
    }
    def.localAnchorB.Set(j->connectedAnchor.x, j->connectedAnchor.y);
    // The pose at this moment is angle 0 for the limits and for JointAngle(), so each rebuild sets
    // a new zero.
    def.referenceAngle = bodyB->GetAngle() - bodyA->GetAngle();
    def.collideConnected = j->enableCollision;
    def.enableLimit = j->useLimits;
    def.lowerAngle = std::min(j->limits.min, j->limits.max) * Quaternion::kDegToRad;
    def.upperAngle = std::max(j->limits.min, j->limits.max) * Quaternion::kDegToRad;
    def.enableMotor = j->useMotor;
    def.motorSpeed = j->motor.motorSpeed * Quaternion::kDegToRad;
    def.maxMotorTorque = std::max(j->motor.maxMotorTorque, 0.0f);
    // DestroyJointsOn gets from the native joint back to the component through this pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(j);
    j->joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
    j->dirty = j->joint == nullptr;
    return j->joint != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld2D::WarmNativeBlocks() {
    warmBodies = std::max(bodiesMade, warmBodies);
    warmJoints = std::max(jointsMade, warmJoints);
    // Every body and joint made could be switched on at once, on top of those living now. The
    // stand-ins are static, have no shapes and are gone before the step, so nothing can touch them.
    const size_t bodyCount = std::max<size_t>(warmBodies, 2);
    std::vector<b2Body*> standIns(bodyCount);
    b2BodyDef bodyDef;
    for (b2Body*& b : standIns) b = world->CreateBody(&bodyDef);
    std::vector<b2Joint*> standInJoints(warmJoints);
    for (size_t k = 0; k < standInJoints.size(); ++k) {
        b2RevoluteJointDef def;
        def.bodyA = standIns[k % bodyCount];
        def.bodyB = standIns[(k + 1) % bodyCount];
        standInJoints[k] = world->CreateJoint(&def);
    }
    // Joints go first; destroying a body would take its joints along and leave dead pointers in
    // this list.
    for (b2Joint* j : standInJoints) world->DestroyJoint(j);
    for (b2Body* b : standIns) world->DestroyBody(b);
}

// The order is part of the contract: code's moves go in before the step, glides are finished
// before poses are written back, overlaps are tested at the final poses, and game callbacks come
// last, when Box2D is unlocked and components may be switched on or off.
void PhysicsWorld2D::FixedStep(float dt) {
    if (!world || !(dt > 0.0f)) return;
    if (world->GetAllowSleeping() != allowSleeping) world->SetAllowSleeping(allowSleeping);
    if (bodiesMade > warmBodies || jointsMade > warmJoints) WarmNativeBlocks();
    SyncTransformsToBodies(dt);
    const int n = std::max(subSteps, 1);
    // A dt of 0.02 with 4 sub-steps gives h = 0.005.
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // Box2D clears its forces after each Step, so they are applied anew for every sub-step and
        // act over the whole dt.
        ApplyForces();
        world->Step(h, std::max(velocityIterations, 1), std::max(positionIterations, 1));
    }
    // Cleared for all bodies, so a force put on one that is not dynamic does not pile up until it
    // becomes dynamic.
    for (Rigidbody2D* rb : bodies) {
        rb->pendingForce = {};
        rb->pendingTorque = 0.0f;
        rb->pendingPointForces.clear();
    }
    FinishGlides();
    WriteBodiesToTransforms();
    UpdateKinematicOverlaps();
    Physics3D::Step(dt);
    DeliverTriggerEvents();
}

void PhysicsWorld2D::SyncTransformsToBodies(float dt) {
    const float maxGlideAngle = kinematicTeleportAngle * Quaternion::kDegToRad;
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b) continue;
        Transform* t = rb->transform();
        const b2Vec2 cur = b->GetPosition();
        const float curAngle = b->GetAngle();
        const bool kinematic = b->GetType() == b2_kinematicBody;
        // Gives the body the velocity that reaches the target in exactly dt, so that it pushes
        // dynamic bodies on its way instead of jumping into them: 0.1 m with a dt of 0.02 is 5
        // m/s. The body's own velocity is set aside until FinishGlides.
        auto glide = [&](b2Vec2 target, float targetAngle) {
            rb->gliding = true;
            rb->glidePosition = {target.x, target.y};
            rb->glideAngle = targetAngle;
            const b2Vec2 v = b->GetLinearVelocity();
            rb->savedVelocity = {v.x, v.y};
            rb->savedAngularVelocity = b->GetAngularVelocity();
            b->SetLinearVelocity((1.0f / dt) * (target - cur));
            b->SetAngularVelocity((targetAngle - curAngle) / dt);
            b->SetAwake(true);
        };
        // An explicit move order wins over a changed transform, which is not looked at for this
        // body in this step.
        if (rb->hasMoveTarget) {
            const b2Vec2 target = rb->hasMovePosition ? b2Vec2(rb->movePosition.x, rb->movePosition.y) : cur;
            // Turns the short way: from 0 degrees, an order for 350 becomes a target of -10.
            const float targetAngle =
                rb->hasMoveRotation
                    ? curAngle + WrapRadians(rb->moveRotation * Quaternion::kDegToRad - curAngle)
                    : curAngle;
            rb->hasMoveTarget = rb->hasMovePosition = rb->hasMoveRotation = false;
            if (kinematic) {
                glide(target, targetAngle);
            } else {
                b->SetTransform(target, targetAngle);
                b->SetAwake(true);
            }
            continue;
        }
        if (!t->hasChanged) continue;
        const Vector2 p = t->Position().XY();
        const b2Vec2 target(p.x, p.y);
        // A body's angle can run past a full turn while the transform's cannot be told from its
        // wrapped value. With the body at 725 degrees and the transform at 10, the turn is 5 and
        // the target 730, not a spin back by 715.
        const float turn = WrapRadians(ZAngleRadians(t) - curAngle);
        // The flag is also raised by changes that do not concern the body; leaving here avoids
        // waking it for nothing.
        if (target == cur && std::fabs(turn) < 1e-6f) continue;
        // Short moves glide. Longer ones, or larger turns, are taken as a teleport and placed at
        // once, so they do not sweep through what lies between.
        if (kinematic && rb->smoothKinematicMoves && (target - cur).Length() <= kinematicTeleportDistance &&
            std::fabs(turn) <= maxGlideAngle) {
            glide(target, curAngle + turn);
        } else {
            b->SetTransform(target, curAngle + turn);
            b->SetAwake(true);
        }
    }

    bool layersChanged = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        Transform* t = c->transform();
        // Checked before hasChanged, because a new layer does not move the transform.
        if (c->builtLayer != c->gameObject()->layer) {
            c->builtLayer = c->gameObject()->layer;
            layersChanged = true;
        }
        if (!t->hasChanged) continue;
        Rigidbody2D* before = c->attachedBody.Get();
        Rigidbody2D* now = ResolveBody(c);
        if (now == before) {
            if (!c->fixtureBody) continue; // waiting for a switched-off body
            // A collider that moved together with its body keeps its fixtures, which spares the
            // rebuild and keeps its touches.
            if (ColliderToBody(c, now).NearlyEqual(c->builtToBody)) continue;
        }
        DetachCollider(c);
        AttachCollider(c);
        if (before) UpdateMass(before);
        if (now && now != before) UpdateMass(now);
    }

    if (layersChanged) RefilterAll();

    // Cleared only after both loops, since a body and a collider may share a transform and each
    // loop has to see the flag.
    for (Rigidbody2D* rb : bodies) rb->transform()->hasChanged = false;
    for (Collider2D* c : colliders) c->transform()->hasChanged = false;

    // Joints come last, because anchors and reference angles are taken from the poses the bodies
    // have just been given.
    for (size_t i = 0; i < joints.size(); ++i) {
        HingeJoint2D* j = joints[i];
        if (j->dirty) TryBuildJoint(j);
    }
}

void PhysicsWorld2D::ApplyForces() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || b->GetType() != b2_dynamicBody) continue;
        // Zero forces are skipped because the call also wakes the body; without the test no body
        // with a pending entry of zero could sleep.
        if (rb->pendingForce.x != 0.0f || rb->pendingForce.y != 0.0f)
            b->ApplyForceToCenter(b2Vec2(rb->pendingForce.x, rb->pendingForce.y), true);
        if (rb->pendingTorque != 0.0f) b->ApplyTorque(rb->pendingTorque, true);
        for (const auto& pf : rb->pendingPointForces)
            b->ApplyForce(b2Vec2(pf.force.x, pf.force.y), b2Vec2(pf.point.x, pf.point.y), true);
    }
}

void PhysicsWorld2D::FinishGlides() {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->gliding || !rb->body) continue;
        rb->gliding = false;
        // Land exactly on the pose that code asked for, then hand back the body's own velocity.
        rb->body->SetTransform(b2Vec2(rb->glidePosition.x, rb->glidePosition.y), rb->glideAngle);
        rb->body->SetLinearVelocity(b2Vec2(rb->savedVelocity.x, rb->savedVelocity.y));
        rb->body->SetAngularVelocity(rb->savedAngularVelocity);
    }
}

void PhysicsWorld2D::WriteBodiesToTransforms() {
    std::vector<std::pair<int, Rigidbody2D*>>& order = writeOrder;
    order.clear();
    for (Rigidbody2D* rb : bodies) {
        // Static and disabled bodies are not moved by the step, so their transforms are left to
        // code.
        if (!rb->body || rb->body->GetType() == b2_staticBody || !rb->body->IsEnabled()) continue;
        order.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first: a child's world pose is only final once its parent has been placed. An
    // insertion sort keeps equal depths in body order and, unlike std::stable_sort, needs no buffer
    // (the list is almost always sorted already).
    for (size_t i = 1; i < order.size(); ++i)
        for (size_t j = i; j > 0 && order[j].first < order[j - 1].first; --j)
            std::swap(order[j], order[j - 1]);
    for (const auto& [depth, rb] : order) {
        Transform* t = rb->transform();
        const b2Vec2 p = rb->body->GetPosition();
        const Vector3 wp = t->Position();
        // Written only on a difference, so resting bodies do not touch their transforms. The z of
        // the object is kept, as Box2D knows nothing of it.
        if (wp.x != p.x || wp.y != p.y) t->SetPosition({p.x, p.y, wp.z});
        const Quaternion rot = t->Rotation();
        const float delta = WrapDegrees(rb->body->GetAngle() * Quaternion::kRadToDeg - rot.ZAngle());
        // Turn about z only, so a tilt that code gave the object survives.
        if (std::fabs(delta) > 1e-4f) t->SetRotation(Quaternion::FromZAngle(delta) * rot);
    }
    // Runs after all the writes, because placing one body can flag another's transform. Flags left
    // standing would look like moves made by code in the next step.
    for (const auto& entry : order) ClearChangedBelow(entry.second->transform());
}

namespace {
// Gathers the fixtures near a box; returning true tells Box2D to go on searching.
struct OverlapQuery : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};
} // namespace

// Box2D makes no contacts between two bodies that are both not dynamic, so for kinematic bodies
// that ask for it the overlaps are searched here. The new set is compared with that of the last
// step, and the differences go into the same touch counts as Box2D's contacts.
void PhysicsWorld2D::UpdateKinematicOverlaps() {
    // Scratch lists kept between steps, so a step allocates nothing once they have grown.
    std::vector<KinematicOverlap>& now = overlapScratch;
    now.clear();
    OverlapQuery query;
    query.found.swap(queryScratch);
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb->body;
        if (!b || !rb->useFullKinematicContacts || b->GetType() != b2_kinematicBody || !b->IsEnabled())
            continue;
        for (b2Fixture* fa = b->GetFixtureList(); fa; fa = fa->GetNext()) {
            Collider2D* ca = ColliderOf(fa);
            if (!ca) continue;
            for (int32 ia = 0; ia < fa->GetShape()->GetChildCount(); ++ia) {
                query.found.clear();
                // Gives only candidates whose bounding boxes meet; b2TestOverlap below tests the
                // real shapes.
                world->QueryAABB(&query, fa->GetAABB(ia));
                for (b2Fixture* fb : query.found) {
                    b2Body* other = fb->GetBody();
                    // Pairs with a dynamic body are left out because ContactRelay already reports
                    // them; counting them here would raise the touch count twice.
                    if (other == b || other->GetType() == b2_dynamicBody || !other->IsEnabled()) continue;
                    if (!fa->IsSensor() && !fb->IsSensor()) continue;
                    Collider2D* cb = ColliderOf(fb);
                    if (!cb || cb == ca) continue;
                    if (!LayersCollide(ca->gameObject()->layer, cb->gameObject()->layer)) continue;
                    // Two full-contact kinematic bodies find each other twice; count the pair once.
                    b2Fixture* lo = fa < fb ? fa : fb;
                    b2Fixture* hi = fa < fb ? fb : fa;
                    if (std::any_of(now.begin(), now.end(),
                                    [&](const KinematicOverlap& o) { return o.fa == lo && o.fb == hi; }))
                        continue;
                    bool overlap = false;
                    for (int32 ib = 0; ib < fb->GetShape()->GetChildCount() && !overlap; ++ib)
                        overlap = b2TestOverlap(fa->GetShape(), ia, fb->GetShape(), ib, b->GetTransform(),
                                                other->GetTransform());
                    if (!overlap) continue;
                    // The colliders are stored along with the fixtures, so the end of an overlap
                    // can be reported without going through the fixtures.
                    now.push_back({lo, hi, ColliderOf(lo), ColliderOf(hi)});
                }
            }
        }
    }
    // Ends first, then begins, each in the order found.
    for (const KinematicOverlap& o : kinematicOverlaps) {
        if (std::none_of(now.begin(), now.end(),
                         [&](const KinematicOverlap& n) { return n.fa == o.fa && n.fb == o.fb; }))
            EndTouch(o.ca, o.cb);
    }
    for (const KinematicOverlap& n : now) {
        if (std::none_of(kinematicOverlaps.begin(), kinematicOverlaps.end(),
                         [&](const KinematicOverlap& o) { return n.fa == o.fa && n.fb == o.fb; }))
            BeginTouch(n.ca, n.cb);
    }
    // The new set becomes the record, and the old list's storage serves as scratch in the next
    // step.
    kinematicOverlaps.swap(now);
    query.found.swap(queryScratch);
}

// ---------------------------------------------------------------------------------------------
// Triggers

PhysicsWorld2D::PairKey PhysicsWorld2D::KeyOf(const Collider2D* a, const Collider2D* b) {
    // The smaller serial goes first, so (7, 3) and (3, 7) both give {3, 7} and the order of the
    // arguments does not matter.
    const uint64_t ka = a->Serial(), kb = b->Serial();
    return ka < kb ? PairKey{ka, kb} : PairKey{kb, ka};
}

void PhysicsWorld2D::BeginTouch(Collider2D* a, Collider2D* b) {
    const PairKey key = KeyOf(a, b);
    // A flat list sorted by key: the same order a map would keep, without a node per new pair.
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const auto& entry, const PairKey& k) { return entry.first < k; });
    if (it == touching.end() || it->first != key) it = touching.insert(it, {key, TouchingPair{}});
    TouchingPair& pair = it->second;
    // Counts touching fixture pairs. A collider of two shapes inside one trigger brings the count
    // to 2 but raises one enter, and the leave comes when the count is back at 0.
    if (pair.count++ > 0) return;
    // Deliveries go to the older collider's object first, whatever order Box2D found them in.
    if (a->Serial() > b->Serial()) std::swap(a, b);
    pair.a = a;
    pair.b = b;
    events.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), true, false});
}

void PhysicsWorld2D::EndTouch(Collider2D* a, Collider2D* b) {
    const PairKey key = KeyOf(a, b);
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const auto& entry, const PairKey& k) { return entry.first < k; });
    // An end for a pair no longer listed is ignored; EndAllTouches may have removed it already.
    if (it == touching.end() || it->first != key) return;
    if (--it->second.count > 0) return;
    events.push_back({Ref<Collider2D>(it->second.a), Ref<Collider2D>(it->second.b), false, false});
    touching.erase(it);
}

// Ends each pair of this collider at once, whatever its count, with a single leave per pair.
void PhysicsWorld2D::EndAllTouches(Collider2D* c) {
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.a == c || it->second.b == c) {
            events.push_back({Ref<Collider2D>(it->second.a), Ref<Collider2D>(it->second.b), false, false});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld2D::DeliverTriggerEvents() {
    ++deliveryDepth;
    // Events raised by the callbacks themselves (a collider switched off) wait for the next step.
    const size_t end = events.size();
    for (size_t i = 0; i < end; ++i) {
        if (events[i].done) continue;
        // Marked before the callbacks run, so that a nested DeliverEventsOf does not send the same
        // event again.
        events[i].done = true;
        // A copy, because a callback can add events and the list may move in memory.
        const TriggerEvent e = events[i];
        DeliverOne(e);
    }
    --deliveryDepth;
    // Does nothing while an outer delivery is still running, since removing entries would shift
    // the indices its loop relies on.
    CompactEvents();
}

void PhysicsWorld2D::DeliverEventsOf(Collider2D* c) {
    ++deliveryDepth;
    // Unlike the loop in DeliverTriggerEvents, this one reads the size anew each time, so events
    // its own callbacks raise for this collider are delivered too.
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].done) continue;
        if (events[i].a.RawUnchecked() != c && events[i].b.RawUnchecked() != c) continue;
        events[i].done = true;
        const TriggerEvent e = events[i];
        DeliverOne(e);
    }
    --deliveryDepth;
    CompactEvents();
}

void PhysicsWorld2D::DeliverOne(const TriggerEvent& e) {
    Collider2D* a = e.a.Get();
    Collider2D* b = e.b.Get();
    if (!a || !b) return;
    World* w = a->world();
    if (!w) return;
    const PairKey key = KeyOf(a, b);
    if (!e.enter) {
        // A leave raised while this pair's enter is still being handed out (a callback switched one
        // of them off) goes only to the sides that already heard the enter.
        for (auto it = inFlight.rbegin(); it != inFlight.rend(); ++it) {
            if (it->key != key || it->ended) continue;
            it->ended = true;
            if (it->aStarted) w->SendTriggerExit(a->gameObject(), b);
            // Asked again because the first callback may have destroyed either collider.
            if (it->bStarted && e.a.Get() && e.b.Get()) w->SendTriggerExit(b->gameObject(), a);
            return;
        }
        w->SendTriggerExit(a->gameObject(), b);
        if (e.a.Get() && e.b.Get()) w->SendTriggerExit(b->gameObject(), a);
        return;
    }
    const size_t slot = inFlight.size();
    inFlight.push_back({key, false, false, false});
    // Reached by index and not by reference, since a nested delivery can grow inFlight and move
    // its entries. aStarted is set before the call, so a leave raised inside the callback knows
    // that this side has heard the enter.
    inFlight[slot].aStarted = true;
    w->SendTriggerEnter(a->gameObject(), b);
    // If the first side's callback ended the pair, the second side hears neither enter nor leave.
    if (!inFlight[slot].ended && e.a.Get() && e.b.Get()) {
        inFlight[slot].bStarted = true;
        w->SendTriggerEnter(b->gameObject(), a);
    }
    inFlight.pop_back();
}

void PhysicsWorld2D::CompactEvents() {
    if (deliveryDepth > 0) return;
    std::erase_if(events, [](const TriggerEvent& e) { return e.done; });
}

size_t PhysicsWorld2D::PendingTriggerEvents() const {
    // Events being delivered stay in the list until it is compacted, so the finished ones are not
    // counted.
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [](const TriggerEvent& e) { return !e.done; }));
}

bool PhysicsWorld2D::IsStepping() const {
    return world && world->IsLocked();
}

// ---------------------------------------------------------------------------------------------
// Layers and queries

void PhysicsWorld2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Warning("physics: layer out of range 0..31 in IgnoreLayerCollision");
        return;
    }
    // Both masks are changed so that the table stays symmetric. Ignoring layers 3 and 5 clears bit
    // 5 in mask 3 and bit 3 in mask 5, and LayersCollide may then look at one side only.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        layerMasks[layerA] &= ~bitB;
        layerMasks[layerB] &= ~bitA;
    } else {
        layerMasks[layerA] |= bitB;
        layerMasks[layerB] |= bitA;
    }
    RefilterAll();
}

void PhysicsWorld2D::RefilterAll() {
    if (world->IsLocked()) return;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (!b->GetFixtureList()) continue;
        // Makes Box2D ask ShouldCollide again for the contacts that exist now; without it, pairs
        // already touching would keep their old answer.
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        // Re-placing the body where it is makes Box2D look for new pairs at the start of the step.
        b->SetTransform(b->GetPosition(), b->GetAngle());
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
    }
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld2D::LayersCollide(int layerA, int layerB) const {
    return (layerMasks[LayerIndex(layerA)] & (1u << LayerIndex(layerB))) != 0;
}

uint32_t PhysicsWorld2D::GetLayerCollisionMask(int layer) const {
    return layerMasks[LayerIndex(layer)];
}

void PhysicsWorld2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= 32) {
        Log::Warning("physics: layer out of range 0..31 in SetLayerCollisionMask");
        return;
    }
    // The other layers' masks change as well: a mask of 0 for layer 2 clears bit 2 in all 32
    // masks. Contacts are filtered again once, after the loop.
    for (int other = 0; other < 32; ++other) {
        const bool collide = (mask & (1u << other)) != 0;
        if (collide) {
            layerMasks[layer] |= 1u << other;
            layerMasks[other] |= 1u << layer;
        } else {
            layerMasks[layer] &= ~(1u << other);
            layerMasks[other] &= ~(1u << layer);
        }
    }
    RefilterAll();
}

bool PhysicsWorld2D::Linecast(Vector2 from, Vector2 to, uint32_t layerMask) const {
    // Box2D needs a ray with some length; a line shorter than about 0.00001 m reports no hit.
    if (!world || (to - from).SqrMagnitude() < 1e-10f) return false;
    struct Callback final : b2RayCastCallback {
        uint32_t mask = 0;
        bool hit = false;
        float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override {
            const Collider2D* c = ColliderOf(fixture);
            // Returning -1 makes Box2D pass over the fixture and go on, while 0 ends the cast. Any
            // hit will do, so the nearest one is not looked for.
            if (!c || c->IsTrigger() || (mask & (1u << LayerIndex(c->gameObject()->layer))) == 0)
                return -1.0f;
            hit = true;
            return 0.0f;
        }
    } callback;
    callback.mask = layerMask;
    world->RayCast(&callback, b2Vec2(from.x, from.y), b2Vec2(to.x, to.y));
    return callback.hit;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, uint32_t layerMask) const {
    // The first match in registration order is returned, and triggers are not filtered out here as
    // they are in Linecast.
    for (Collider2D* c : colliders) {
        if ((layerMask & (1u << LayerIndex(c->gameObject()->layer))) == 0) continue;
        if (c->OverlapPoint(point)) return c;
    }
    return nullptr;
}

} // namespace platform
