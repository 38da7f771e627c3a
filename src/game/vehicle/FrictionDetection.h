// FrictionDetection: a car's road detector and the keeper of its sides. Each frame of a race it
// reads the colour of the track artwork under the car (a pixel is road when its blue is greater than
// its green), tells the player's display when the car goes on or off the road, and hands the engine
// a friction factor (the body's drag times the side's road or dirt factor) when that changes. The
// flip button turns the car onto its next side, with a cool-down.
//
// The operations that wire a hook thrower or a player's display are templates on that component's
// type: they subscribe its DestroyRopes, UpdateOnRoadColor and UpdateCarFlipSprite handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/vehicle/CarSide.h"
#include "platform/core/Color.h"
#include "platform/core/ConnectionList.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace platform {
class PolygonCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class Texture;
} // namespace platform

namespace game {

class CarEngine;

class FrictionDetection : public platform::Component {
public:
    // Designer values.
    platform::Ref<platform::Transform> thisTransform; // this object's transform when unset
    platform::Ref<platform::Rigidbody2D> thisRigidbody2D;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;        // shows the side's carSprite
    platform::Ref<platform::SpriteRenderer> spriteRendererOutline; // shows the side's carSpriteOutline
    platform::Ref<platform::PolygonCollider2D> thisPolygonCollider2D;
    uint32_t layerMask = 0;   // layers of the ground boxes under the ground sprites
    float rayDistance = 1.0f; // half the length of the ground ray
    std::vector<std::shared_ptr<const CarSide>> availableCarSides; // in flip order
    float flipCarCooldown = 0.0f;                                  // seconds between two flips at least

    // Run-time values.
    std::shared_ptr<const CarSide> curCarSide;
    float rayLength = 0.0f;
    int carSideCount = 0;
    int curCarSideIndex = 0;
    float nextFlipTime = 0.0f; // a flip is allowed only when game time is later
    bool isOnRoad = false;     // the road state last published
    float startDrag = 0.0f;
    float startMass = 0.0f;
    float lastFriction = 0.0f; // the friction last published
    float curRoadMulti = 1.0f;
    float curDirtMulti = 1.0f;
    platform::Event<> changedCarSide;
    platform::Event<const std::shared_ptr<platform::Sprite>&> changedCarSideSprite;
    // A flip by the player (not a reset), after the new side is on the car; the side it left.
    platform::Event<const std::shared_ptr<const CarSide>&> flippedCarSide;
    platform::Event<bool> changedOnRoad;
    platform::Event<float> changedFriction;
    platform::Vector3 rayOrigin;
    platform::Ray groundRay;
    platform::RaycastHit groundHit;
    platform::Color clearColor = platform::Color::Clear();
    platform::Color color = platform::Color::Clear();
    platform::Ref<platform::SpriteRenderer> groundRenderer;
    // Looked at, not kept: the ground artwork goes with its scene.
    std::weak_ptr<const platform::Sprite> groundSprite;
    std::weak_ptr<const platform::Texture> groundTexture;
    platform::Vector3 localCarPosition;
    platform::Sprite::Rect groundTextureRect;
    float groundPixelsPerUnit = 0.0f;
    float halfTextureWidth = 0.0f;
    float halfTextureHeight = 0.0f;
    int pixelX = 0;
    int pixelY = 0;
    float groundGreen = 0.0f;
    float groundBlue = 0.0f;
    bool isRoadPixel = false;
    float friction = 0.0f;
    bool isRaceGoingOn = false;
    bool hasExploded = false;

    void Awake() override;
    // Ground detection, while the race runs and the car is alive.
    void Update() override;

    void SetIsRaceGoingOn(bool value) { isRaceGoingOn = value; }
    void HasExploded() { hasExploded = true; }
    void HasRespawned() { hasExploded = false; }
    // Race teardown: alive again, and the side in use put on the car once more.
    void DoReset();
    // The next side, unless the cool-down is running. The caller decides whether the race allows it.
    void FlipCarSide();
    // changedCarSideSprite with the picture of side index.
    void FlipCarSideSprite(int index);

    // The road test of a ground colour: blue above green. Clear and unread ground is off road.
    static bool IsRoadColor(platform::Color groundColor) { return groundColor.b > groundColor.g; }
    // Whether the artwork at a point of the car's plane is road, read the way the detection reads
    // the ground under the car (same ray, layers and pixel lookup). Changes nothing of the detector.
    bool IsRoadAt(platform::Vector2 worldPoint) const;

    void SetupOnChangedFriction(CarEngine* carEngine);
    void UnlinkOnChangedFriction(CarEngine* carEngine);

    // Each Unlink* releases what its Setup* made for that component.
    template <typename Thrower> void SetupOnChangedCarSide(Thrower* throwHook) {
        carSideLinks += changedCarSide.Connect(throwHook, &Thrower::DestroyRopes);
    }
    template <typename Thrower> void UnlinkOnChangedCarSide(Thrower* throwHook) {
        carSideLinks.Release(throwHook);
    }
    // The display's road and flip-picture handlers; then the flip button shows the last side of
    // the list and the side in use is put on the car.
    template <typename HUD> void SetupOnRoadPlayerHUD(HUD* playerHUD) {
        roadHudLinks += changedOnRoad.Connect(playerHUD, &HUD::UpdateOnRoadColor);
        roadHudLinks += changedCarSideSprite.Connect(playerHUD, &HUD::UpdateCarFlipSprite);
        FlipCarSideSprite(carSideCount - 1);
        ApplyCarSide();
    }
    template <typename HUD> void UnlinkOnRoadPlayerHUD(HUD* playerHUD) { roadHudLinks.Release(playerHUD); }

private:
    // Puts availableCarSides[curCarSideIndex] on the car: factors, pictures, mass, collider shape,
    // then changedCarSide. The friction follows at the next detection.
    void ApplyCarSide();
    // One detection: the ground ray, the pixel under the car, road state and friction.
    void DetectGround();
    // Reads the pixel of the ground renderer's sprite under the car into color, if it can.
    void SampleGroundColor(platform::SpriteRenderer* renderer);
    // Road state and friction of a ground colour; publishes what changed.
    void ApplyGroundColor(platform::Color groundColor);

    platform::Transform* CarTransform() const;

    // The pixel of a ground renderer's sprite under a world point, if it can be read.
    struct PixelLookup {
        platform::Vector3 localPosition;
        platform::Sprite::Rect textureRect;
        float pixelsPerUnit = 0.0f;
        float halfTextureWidth = 0.0f;
        float halfTextureHeight = 0.0f;
        int pixelX = 0;
        int pixelY = 0;
        platform::Color color = platform::Color::Clear();
    };
    // Fills as much of lookup as the sprite allows; true when the colour was read.
    static bool LookUpPixel(const platform::SpriteRenderer& renderer, platform::Vector3 worldPoint,
                            PixelLookup& lookup);
    // The ground colour at a point of the car's plane: the nearest ground box's pixel, or clear.
    platform::Color GroundColorAt(platform::Vector3 point, platform::RaycastHit& hit) const;

    platform::ConnectionList carSideLinks;  // made by SetupOnChangedCarSide
    platform::ConnectionList roadHudLinks;  // made by SetupOnRoadPlayerHUD
    platform::ConnectionList frictionLinks; // made by SetupOnChangedFriction
};

} // namespace game
