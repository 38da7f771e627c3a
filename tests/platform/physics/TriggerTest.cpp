/*
 * Checks that trigger overlaps are reported as one enter and one exit per pair of colliders,
 * delivered after the Box2D step. The fixture puts a 4 x 4 trigger area at the origin and a car
 * outside it, each with a TriggerLog that appends its callbacks to the shared list calls. A test
 * moves, switches or destroys something, runs frames and compares the whole list, so order and
 * number of calls both count. The list is cleared between phases to separate the events of one
 * phase from the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace platform;
using namespace platform::test;

namespace {

std::vector<std::string> calls;

// Writes "<own object> enter|exit <other collider's object>" and checks it is called outside the
// Box2D step.
struct TriggerLog : Component {
    // Has to be set before the first callback, which uses it unchecked. Watch does so while adding
    // the component.
    PhysicsWorld2D* physics = nullptr;
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter(Collider2D* other) override {
        EXPECT_FALSE(physics->IsStepping());
        calls.push_back(gameObject()->name + " enter " + other->gameObject()->name);
        // Runs after the line is logged, so a hook that destroys the other object cannot spoil the
        // reading of its name.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider2D* other) override {
        EXPECT_FALSE(physics->IsStepping());
        calls.push_back(gameObject()->name + " exit " + other->gameObject()->name);
    }
};

class TriggerTest : public PhysicsTestScene {
protected:
    void SetUp() override {
        // The list is global and would otherwise still hold the lines of the test before.
        calls.clear();
        area = Object("area");
        areaCollider = AddBox(area, {4, 4}, true);
        Watch(area);
        // The car covers x from 9 to 11 and the area ends at x = 2, so nothing overlaps until a
        // test moves the car.
        car = Object("car", {10, 0});
        carBody = AddBody(car);
        // A concave outline: Box2D gets several fixtures, the area must still hear of one collider.
        carCollider = car->AddComponent<PolygonCollider2D>([](PolygonCollider2D& p) {
            p.SetPoints(
                {{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.2f, 0.5f}, {0, 0}, {-0.2f, 0.5f}, {-1, 0.5f}});
        });
        Watch(car);
    }

public:
    TriggerLog* Watch(GameObject* go) {
        return go->AddComponent<TriggerLog>([&](TriggerLog& t) { t.physics = physics; });
    }

    // These are public because the case lambdas below reach them through a TriggerTest&. A test
    // body belongs to a derived class, and C++ would not let it use protected members through a
    // reference to the base.
    GameObject* area = nullptr;
    BoxCollider2D* areaCollider = nullptr;
    GameObject* car = nullptr;
    Rigidbody2D* carBody = nullptr;
    PolygonCollider2D* carCollider = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterAndLeaveReachBothObjectsOnceAfterTheStep) {
    ASSERT_GT(carCollider->NativeFixtures().size(), 1u);
    car->transform()->SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(calls.empty()); // nothing until a step ran
    Frames();
    EXPECT_EQ(calls, (Lines{"area enter car", "car enter area"}));

    calls.clear();
    // Staying inside must be silent: an overlap is reported when it begins and ends, not in each
    // step.
    Frames(5);
    EXPECT_TRUE(calls.empty());

    car->transform()->SetPosition({-10, 0, 0});
    Frames(2);
    EXPECT_EQ(calls, (Lines{"area exit car", "car exit area"}));
}

TEST_F(TriggerTest, DrivingThroughEntersAndLeavesOnce) {
    // In two seconds the car goes from x = 10 to x = -14, right through the area, at 0.2 m per
    // step. Its fixtures cross the edges at different steps, yet only the first to enter and the
    // last to leave may be reported.
    carBody->SetVelocity({-12, 0});
    Frames(120);
    EXPECT_EQ(calls, (Lines{"area enter car", "car enter area", "area exit car", "car exit area"}));
}

TEST_F(TriggerTest, SwitchingTheCollierOffInsideGivesOneLeave) {
    struct Case {
        const char* name;
        std::function<void(TriggerTest&)> off;
        std::function<void(TriggerTest&)> on;
        Lines leaves; // the car's own components hear nothing while it is inactive
    };
    // The cases share one car, so each has to undo its change. Switching on again must bring a
    // fresh enter for both sides, which also sets up the next case. Deactivating the car silences
    // its own log, hence the single line there.
    const std::vector<Case> cases = {
        {"collider disabled",
         [](TriggerTest& t) { t.carCollider->SetEnabled(false); },
         [](TriggerTest& t) { t.carCollider->SetEnabled(true); },
         {"area exit car", "car exit area"}},
        {"object deactivated",
         [](TriggerTest& t) { t.car->SetActive(false); },
         [](TriggerTest& t) { t.car->SetActive(true); },
         {"area exit car"}},
        {"body disabled",
         [](TriggerTest& t) { t.carBody->SetEnabled(false); },
         [](TriggerTest& t) { t.carBody->SetEnabled(true); },
         {"area exit car", "car exit area"}},
        {"body not simulated",
         [](TriggerTest& t) { t.carBody->SetSimulated(false); },
         [](TriggerTest& t) { t.carBody->SetSimulated(true); },
         {"area exit car", "car exit area"}},
        {"area disabled",
         [](TriggerTest& t) { t.areaCollider->SetEnabled(false); },
         [](TriggerTest& t) { t.areaCollider->SetEnabled(true); },
         {"area exit car", "car exit area"}},
    };
    car->transform()->SetPosition({0, 0, 0});
    Frames();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        c.off(*this);
        EXPECT_TRUE(calls.empty()); // delivered after the next step, not from inside the switch
        Frames(3);
        EXPECT_EQ(calls, c.leaves);
        calls.clear();
        c.on(*this);
        Frames(3);
        EXPECT_EQ(calls, (Lines{"area enter car", "car enter area"}));
    }
}

// The visitor's log goes away with it, so only the area hears the exit. That callback reads the
// visitor's name, so collider and object must still be readable then, for immediate and deferred
// destruction alike.
TEST_F(TriggerTest, DestroyingAnObjectInsideGivesTheOtherOneLeaveWhileItIsStillValid) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        calls.clear();
        GameObject* visitor = Object("visitor", {0, 1});
        AddBody(visitor);
        AddCircle(visitor, 0.5f);
        Watch(visitor);
        Frames();
        ASSERT_EQ(calls, (Lines{"area enter visitor", "visitor enter area"}));
        calls.clear();
        if (immediate)
            world.DestroyImmediate(visitor);
        else
            world.Destroy(visitor);
        Frames(2);
        EXPECT_EQ(calls, (Lines{"area exit visitor"}));
    }
}

TEST_F(TriggerTest, ATriggerMayDestroyWhatEntersWithoutHarm) {
    area->GetComponent<TriggerLog>()->onEnter = [this](Collider2D* other) {
        world.DestroyImmediate(other->gameObject());
    };
    // A Ref turns false once its object is destroyed, where a plain pointer could not be tested
    // any more.
    std::vector<Ref<GameObject>> visitors;
    for (int i = 0; i < 4; ++i) {
        // Appended rather than "v" + to_string: GCC 12 warns falsely (-Wrestrict) on that form.
        std::string name = "v";
        name += std::to_string(i);
        // The four stand at x = -1, -0.5, 0 and 0.5, all inside the area, so their enter events
        // are waiting together while the callback destroys one visitor after another.
        GameObject* v = Object(name, {0.5f * i - 1.0f, 0});
        AddBody(v);
        AddCircle(v, 0.3f);
        Watch(v);
        visitors.push_back(v);
    }
    Frames(3);
    for (const auto& v : visitors) EXPECT_FALSE(v);
    // Each visitor was destroyed by the area's enter callback, so it never heard its own enter,
    // and the area heard its leave right after the enter.
    ASSERT_EQ(calls.size(), 8u);
    for (size_t i = 0; i < calls.size(); i += 2) {
        // The name is taken from the line itself, so the visitors may be reported in any order.
        // The count below then makes sure that none of them appears twice.
        const std::string name = calls[i].substr(std::string("area enter ").size());
        EXPECT_EQ(calls[i], "area enter " + name);
        EXPECT_EQ(calls[i + 1], "area exit " + name);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), calls[i]), 1);
    }
    EXPECT_EQ(physics->PendingTriggerEvents(), 0u);
}

TEST_F(TriggerTest, AnObjectDestroyingItselfOnEnterLeavesNoDanglingEvent) {
    // Destroy is deferred, unlike the immediate form in the test above, so the car still finishes
    // its own enter callback. It is gone by the time the exit is delivered, and only the area logs
    // that.
    car->GetComponent<TriggerLog>()->onEnter = [this](Collider2D*) { world.Destroy(car); };
    car->transform()->SetPosition({0, 0, 0});
    Frames(3);
    EXPECT_EQ(calls, (Lines{"area enter car", "car enter area", "area exit car"}));
}

TEST_F(TriggerTest, TheLayerMatrixKeepsLayersApart) {
    car->layer = 8;
    physics->IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(physics->GetIgnoreLayerCollision(8, 0));
    car->transform()->SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_TRUE(calls.empty());

    physics->IgnoreLayerCollision(0, 8, false);
    // The car has not moved since it was placed. Allowing the layers again must be enough for the
    // overlap to be found.
    Frames();
    EXPECT_EQ(calls, (Lines{"area enter car", "car enter area"}));

    // Moving the object to an ignored layer ends the overlap at the next step.
    calls.clear();
    // The mask ~1u has each bit set but bit 0, so layer 9 meets every layer except 0, the one the
    // area is on.
    physics->SetLayerCollisionMask(9, ~1u);
    car->layer = 9;
    Frames(2);
    EXPECT_EQ(calls, (Lines{"area exit car", "car exit area"}));
}

TEST_F(TriggerTest, AKinematicTriggerWithFullContactsFindsStaticColliders) {
    // Placed 20 m to the left, clear of the area and the car, so that only hook and wall can log
    // anything.
    GameObject* hook = Object("hook", {-20, 0});
    Rigidbody2D* rb = AddBody(hook, Rigidbody2D::BodyType::Kinematic);
    AddCircle(hook, 0.2f, true);
    Watch(hook);
    GameObject* wall = Object("wall", {-20, 5});
    AddBox(wall, {10, 1});
    Watch(wall);
    Frames();

    // The hook's circle now spans y from 4.5 to 4.9, within the wall's 4.5 to 5.5. It stays there
    // while the flag is switched on, so the enter comes from the flag and not from a movement.
    hook->transform()->SetPosition({-20, 4.7f, 0});
    Frames();
    EXPECT_TRUE(calls.empty()); // Box2D alone makes no contact between a kinematic and a static body

    rb->useFullKinematicContacts = true;
    Frames();
    EXPECT_EQ(calls, (Lines{"hook enter wall", "wall enter hook"}));
    calls.clear();
    hook->transform()->SetPosition({-20, 0, 0});
    Frames();
    EXPECT_EQ(calls, (Lines{"hook exit wall", "wall exit hook"}));
}

} // namespace
