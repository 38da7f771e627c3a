/*
 * Checks ray hits on flat GroundBox surfaces and the motion of Rigidbody3D pieces, both in the
 * world PhysicsTestScene provides. The ray tests place boxes with Ground on one layer, shoot
 * through them with CarRay and read the hit at once, with no frame stepped. The rigid body tests
 * create a body with Piece and step Frames where movement over time matters. Gravity is set
 * through Physics3D, not the scene, so tests that zero it set {0, 0, 9.81} again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestScene.h"
#include "platform/physics/GroundBox.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/Rigidbody3D.h"

using namespace platform;
using namespace platform::test;

namespace {

class GroundRaycastTest : public PhysicsTestScene {
protected:
    static constexpr int kGroundLayer = 9;
    // Layer masks carry one bit per layer, so layer 9 is matched by bit 9, and 1u << 3 misses
    // these boxes.
    static constexpr uint32_t kGroundMask = 1u << kGroundLayer;

    GroundBox* Ground(const std::string& name, Vector3 position, Vector2 size, float angle = 0.0f,
                      Vector3 scale = {1, 1, 1}, int order = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->layer = kGroundLayer;
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(Quaternion::FromZAngle(angle));
        go->transform()->SetLocalScale(scale);
        return go->AddComponent<GroundBox>([&](GroundBox& g) {
            g.size = size;
            g.order = order;
        });
    }

    // The road reader's ray: from behind the car along its forward (+z) axis, crossing the car's
    // plane halfway.
    bool CarRay(Vector2 car, float rayDistance, RaycastHit& hit, uint32_t mask = kGroundMask) {
        // With rayDistance 2 the ray covers z -2 to 2, so a box at z 0 is met at distance 2.
        const Vector3 origin{car.x, car.y, -rayDistance};
        return Physics3D::Raycast(origin, {0, 0, 1}, 2.0f * rayDistance, mask, hit);
    }
};

TEST_F(GroundRaycastTest, TheRayFindsTheTopBoxAndWhereOnItItLanded) {
    GroundBox* track = Ground("track", {0, 0, 0}, {40, 20});
    // Covers x 3 to 7 and y -1 to 1, so the first ray crosses it after 1.5 units, before the track
    // at 2.
    GroundBox* patch = Ground("patch", {5, 0, -0.5f}, {4, 2}); // nearer the camera
    RaycastHit hit;

    ASSERT_TRUE(CarRay({5.5f, 0.5f}, 2.0f, hit));
    EXPECT_EQ(hit.groundBox.Get(), patch);
    EXPECT_EQ(hit.gameObject(), patch->gameObject());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-5f);
    // Texture coordinates count from the lower left corner, here (3, -1), as a fraction of the
    // size: 2.5 / 4 = 0.625 and 1.5 / 2 = 0.75.
    ExpectNear(hit.textureCoord, {(5.5f - 3.0f) / 4.0f, (0.5f + 1.0f) / 2.0f});
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    ASSERT_TRUE(CarRay({-10, -5}, 2.0f, hit));
    EXPECT_EQ(hit.groundBox.Get(), track);
    ExpectNear(hit.textureCoord, {10.0f / 40.0f, 5.0f / 20.0f});

    EXPECT_FALSE(CarRay({30, 0}, 2.0f, hit));               // a gap: nothing under the car
    EXPECT_FALSE(CarRay({5.5f, 0.5f}, 2.0f, hit, 1u << 3)); // other layers only
    EXPECT_FALSE(Physics3D::Raycast({-10, -5, -2}, {0, 0, 1}, 1.5f, kGroundMask, hit));   // too short
    EXPECT_FALSE(Physics3D::Raycast({-10, -5, -2}, {0, 0, -1}, 10.0f, kGroundMask, hit)); // away from it

    ASSERT_TRUE(Physics3D::GroundAt({5.5f, 0.5f}, kGroundMask, hit));
    EXPECT_EQ(hit.groundBox.Get(), patch);
}

TEST_F(GroundRaycastTest, TextureCoordinatesFollowTheBoxTransform) {
    // 4 x 2 box at (10, 5), turned 90 degrees and scaled 2: it covers x 8..12, y 1..9.
    Ground("sprite", {10, 5, 0}, {4, 2}, 90.0f, {2, 2, 1});
    struct Case {
        Vector2 at;
        Vector2 uv;
    };
    // To get uv, undo the turn, the scale and the size in that order. For (11.9, 1.1) the offset
    // from the centre is (1.9, -3.9), turned back (-3.9, -1.9), unscaled (-1.95, -0.95), over 4 x
    // 2 (-0.4875, -0.475), and adding 0.5 gives (0.0125, 0.025).
    const Case cases[] = {
        {{10, 5}, {0.5f, 0.5f}},
        {{11.9f, 1.1f}, {0.0125f, 0.025f}}, // near its bottom-left corner, which now lies at (12, 1)
        {{8.1f, 8.9f}, {0.9875f, 0.975f}},
        {{10, 8}, {0.875f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        RaycastHit hit;
        ASSERT_TRUE(CarRay(c.at, 1.0f, hit));
        ExpectNear(hit.textureCoord, c.uv);
        ExpectNear(hit.point.XY(), c.at);
    }
    RaycastHit hit;
    EXPECT_FALSE(CarRay({12.5f, 5}, 1.0f, hit));
}

TEST_F(GroundRaycastTest, SideBySideAtOneDepthTheHigherOrderWinsAndSwitchedOffBoxesAreMissed) {
    GroundBox* under = Ground("under", {0, 0, 0}, {10, 10}, 0.0f, {1, 1, 1}, 0);
    GroundBox* over = Ground("over", {0, 0, 0}, {10, 10}, 0.0f, {1, 1, 1}, 3);
    RaycastHit hit;
    ASSERT_TRUE(CarRay({1, 1}, 1.0f, hit));
    // Both boxes lie at z 0, so distance ties and only order, 3 against 0, can decide.
    EXPECT_EQ(hit.groundBox.Get(), over);
    over->SetEnabled(false);
    ASSERT_TRUE(CarRay({1, 1}, 1.0f, hit));
    EXPECT_EQ(hit.groundBox.Get(), under);
    world.DestroyImmediate(under->gameObject());
    EXPECT_FALSE(hit.groundBox); // a kept hit does not dangle
    EXPECT_FALSE(CarRay({1, 1}, 1.0f, hit));
}

TEST_F(GroundRaycastTest, ARayAlongTheBoxPlaneMissesIt) {
    Ground("flat", {0, 0, 0}, {10, 10});
    RaycastHit hit;
    // This ray runs inside the plane z = 0 and never crosses it; the next two have no direction
    // and a negative length, and must also miss.
    EXPECT_FALSE(Physics3D::Raycast({-20, 0, 0}, {1, 0, 0}, 100.0f, kGroundMask, hit));
    EXPECT_FALSE(Physics3D::Raycast({0, 0, -1}, {0, 0, 0}, 100.0f, kGroundMask, hit));
    EXPECT_FALSE(Physics3D::Raycast({0, 0, -1}, {0, 0, 1}, -1.0f, kGroundMask, hit));
}

class Rigidbody3DTest : public PhysicsTestScene {
protected:
    Rigidbody3D* Piece(Vector3 at) {
        GameObject* go = world.CreateGameObject("piece");
        go->transform()->SetPosition(at);
        return go->AddComponent<Rigidbody3D>([](Rigidbody3D& r) { r.angularDrag = 0.0f; });
    }
};

TEST_F(Rigidbody3DTest, GravityPullsIntoTheScreenUntilTheGroundPlane) {
    Rigidbody3D* piece = Piece({0, 0, -10});
    piece->SetVelocity({1, 0, 0});
    Frames(60);
    // Semi-implicit Euler: z = z0 + g h^2 n (n + 1) / 2.
    const float h = 1.0f / 60.0f;
    // After 60 steps the sum is 9.81 * 3660 / 7200, about 4.987, so z is near -5.013. The
    // continuous formula gives 4.905, a gap far above the tolerance.
    EXPECT_NEAR(piece->transform()->Position().z, -10.0f + 9.81f * h * h * 60.0f * 61.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(piece->transform()->Position().x, 1.0f, 1e-4f);

    // Falling on at about 9.81 per second, the piece needs under half a second to reach z 0, which
    // leaves most of the 240 frames for friction to stop it.
    piece->useGroundPlane = true;
    Frames(240);
    EXPECT_LE(piece->transform()->Position().z, 0.0f);
    EXPECT_NEAR(piece->transform()->Position().z, 0.0f, 0.05f);
    EXPECT_LT(std::fabs(piece->Velocity().x), 0.01f); // ground friction stopped it
}

TEST_F(Rigidbody3DTest, AnExplosionPushesAwayAndFadesWithDistance) {
    Physics3D::SetGravity({0, 0, 0});
    Rigidbody3D* near = Piece({1, 0, 0});
    Rigidbody3D* far = Piece({0, 3, 0});
    Rigidbody3D* outside = Piece({-6, 0, 0});
    for (Rigidbody3D* p : {near, far, outside}) p->AddExplosionForce(10.0f, {0, 0, 0}, 5.0f);
    // Strength falls linearly to zero at the radius: distance 1 of 5 leaves 8, distance 3 leaves
    // 4, and distance 6 is out of reach. No frame runs, so the push must show in the velocity
    // immediately.
    EXPECT_NEAR(near->Velocity().x, 10.0f * (1.0f - 1.0f / 5.0f), 1e-4f);
    EXPECT_NEAR(far->Velocity().y, 10.0f * (1.0f - 3.0f / 5.0f), 1e-4f);
    EXPECT_EQ(outside->Velocity(), Vector3{});
    Physics3D::SetGravity({0, 0, 9.81f});
}

TEST_F(Rigidbody3DTest, TorqueSpinsThePieceAboutTheAxis) {
    Physics3D::SetGravity({0, 0, 0});
    Rigidbody3D* piece = Piece({0, 0, 0});
    piece->AddTorque({0, 0, 0.1f * 3.14159265f}, Rigidbody3D::ForceMode::Impulse); // inertia 0.1: pi rad/s
    EXPECT_NEAR(piece->AngularVelocity().z, 180.0f, 1e-3f);
    Frames(30);
    // Half a second at 180 degrees per second; Piece sets no angular drag, so the spin does not
    // fade.
    EXPECT_NEAR(piece->transform()->Rotation().ZAngle(), 90.0f, 0.01f);
    // A kinematic piece must hold its angle; still spinning, it would reach 180 degrees.
    piece->isKinematic = true;
    Frames(30);
    EXPECT_NEAR(piece->transform()->Rotation().ZAngle(), 90.0f, 0.01f);
    Physics3D::SetGravity({0, 0, 9.81f});
}

} // namespace
