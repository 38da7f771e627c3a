/*
 * Two paths meet here in the side factors. Each frame Update casts a ray, looks up one pixel and
 * passes its colour to ApplyGroundColor, which publishes road state and friction only when they
 * differ from the last values sent. FlipCarSide moves the side index and ApplyCarSide loads that
 * side's factors, which the next detection uses. Awake must come before both, because it reads the
 * drag, the mass, the side count and the ray length they rely on.
 */
#include "game/vehicle/FrictionDetection.h"

#include <cmath>

#include "game/vehicle/CarEngine.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace game {

platform::Transform* FrictionDetection::CarTransform() const {
    return thisTransform.RawUnchecked() ? thisTransform.Get() : transform();
}

void FrictionDetection::Awake() {
    clearColor = platform::Color::Clear();
    // With rayDistance 1 and the car at z 0, a ray along +z covers z from -1 to 1.
    rayLength = 2.0f * rayDistance;
    if (platform::Rigidbody2D* body = thisRigidbody2D.Get()) {
        startDrag = body->linearDrag;
        // Must be read before a side is put on the car; read later, it would already contain that
        // side's massMulti.
        startMass = body->Mass();
    }
    groundRay = platform::Ray(platform::Vector3{}, platform::Vector3{});
    carSideCount = static_cast<int>(availableCarSides.size());
    // Every side's outline is decomposed now, so a flip during the race builds without the heap.
    if (platform::PolygonCollider2D* collider = thisPolygonCollider2D.Get())
        for (const auto& side : availableCarSides)
            if (side) collider->Remember(side->polygonCollider2D);
}

void FrictionDetection::Update() {
    if (!isRaceGoingOn || hasExploded) return;
    DetectGround();
}

void FrictionDetection::DetectGround() {
    platform::Transform* car = CarTransform();
    if (!car) return;
    const platform::Vector3 p = car->Position();
    rayOrigin = {p.x, p.y, p.z - rayDistance};
    // Along the car's own z axis, so the ray crosses the car's plane halfway along its length.
    groundRay = platform::Ray(rayOrigin, car->Forward());
    // Cleared first, so a miss, ground without a renderer or an unreadable pixel counts as off
    // road instead of keeping the last frame's colour.
    color = clearColor;
    if (platform::Physics3D::Raycast(groundRay, rayLength, layerMask, groundHit)) {
        platform::GameObject* ground = groundHit.gameObject();
        platform::SpriteRenderer* renderer =
            ground ? ground->GetComponent<platform::SpriteRenderer>() : nullptr;
        groundRenderer = renderer;
        if (renderer) SampleGroundColor(renderer);
    }
    ApplyGroundColor(color);
}

bool FrictionDetection::LookUpPixel(const platform::SpriteRenderer& renderer, platform::Vector3 worldPoint,
                                    PixelLookup& lookup) {
    const std::shared_ptr<platform::Sprite>& sprite = renderer.sprite;
    if (!sprite || !sprite->texture) return false;
    const platform::Texture& texture = *sprite->texture;
    // A tightly packed sprite has no rectangle of its own to look a pixel up by.
    if (sprite->packed && sprite->packingMode == platform::Sprite::PackingMode::Tight) return false;
    lookup.localPosition = renderer.transform()->WorldToLocalMatrix().MultiplyPoint(worldPoint);
    lookup.textureRect = sprite->textureRect;
    lookup.pixelsPerUnit = sprite->pixelsPerUnit;
    lookup.halfTextureWidth = static_cast<float>(texture.Width()) * 0.5f;
    lookup.halfTextureHeight = static_cast<float>(texture.Height()) * 0.5f;
    // The sprite's pivot is taken to be the centre of its texture.
    const float x = lookup.localPosition.x * lookup.pixelsPerUnit + lookup.halfTextureWidth;
    // For a 200 by 100 texture at 100 pixels per unit, local (0.5, -0.25) gives x = 150 and y =
    // 25.
    const float y = lookup.halfTextureHeight + lookup.pixelsPerUnit * lookup.localPosition.y;
    // Far outside the texture the float does not fit an int; such a point is off the sprite anyway.
    constexpr float kLimit = 1.0e9f;
    // The negated range test also turns away NaN, which would fail every comparison, before the
    // casts to int.
    if (!(x > -kLimit && x < kLimit && y > -kLimit && y < kLimit)) return false;
    lookup.pixelX = static_cast<int>(x);
    lookup.pixelY = static_cast<int>(y);
    const platform::Sprite::Rect& r = lookup.textureRect;
    // The left edge is inside and the right edge outside: x 10 with width 20.5 accepts pixels 10
    // to 29.
    if (lookup.pixelX < 0 || r.x > static_cast<float>(lookup.pixelX) ||
        lookup.pixelX >= static_cast<int>(std::floor(r.x + r.width)))
        return false;
    if (lookup.pixelY < 0 || r.y > static_cast<float>(lookup.pixelY) ||
        lookup.pixelY >= static_cast<int>(std::floor(r.y + r.height)))
        return false;
    lookup.color = texture.GetPixel(lookup.pixelX, lookup.pixelY);
    return true;
}

void FrictionDetection::SampleGroundColor(platform::SpriteRenderer* renderer) {
    const std::shared_ptr<platform::Sprite>& sprite = renderer->sprite;
    groundSprite = sprite;
    if (!sprite) return;
    groundTexture = sprite->texture;
    if (!sprite->texture) return;
    // Leaving before the lookup keeps the pixel fields of the last sprite that got this far;
    // below, they are overwritten even when the read fails.
    if (sprite->packed && sprite->packingMode == platform::Sprite::PackingMode::Tight) return;
    PixelLookup lookup;
    // DetectGround has already checked that the car's transform exists.
    const bool read = LookUpPixel(*renderer, CarTransform()->Position(), lookup);
    localCarPosition = lookup.localPosition;
    groundTextureRect = lookup.textureRect;
    groundPixelsPerUnit = lookup.pixelsPerUnit;
    halfTextureWidth = lookup.halfTextureWidth;
    halfTextureHeight = lookup.halfTextureHeight;
    pixelX = lookup.pixelX;
    pixelY = lookup.pixelY;
    if (read) color = lookup.color;
}

platform::Color FrictionDetection::GroundColorAt(platform::Vector3 point, platform::RaycastHit& hit) const {
    platform::Transform* car = CarTransform();
    // Starts at the same offset as DetectGround's ray; world +z stands in when there is no car
    // transform.
    const platform::Ray ray({point.x, point.y, point.z - rayDistance},
                            car ? car->Forward() : platform::Vector3{0.0f, 0.0f, 1.0f});
    if (!platform::Physics3D::Raycast(ray, rayLength, layerMask, hit)) return clearColor;
    platform::GameObject* ground = hit.gameObject();
    platform::SpriteRenderer* renderer = ground ? ground->GetComponent<platform::SpriteRenderer>() : nullptr;
    PixelLookup lookup;
    if (!renderer || !LookUpPixel(*renderer, point, lookup)) return clearColor;
    return lookup.color;
}

bool FrictionDetection::IsRoadAt(platform::Vector2 worldPoint) const {
    platform::Transform* car = CarTransform();
    // The car's z puts the point in the car's plane, so the ray spans the same depth as the
    // detection's.
    const float z = car ? car->Position().z : 0.0f;
    platform::RaycastHit hit;
    return IsRoadColor(GroundColorAt({worldPoint.x, worldPoint.y, z}, hit));
}

void FrictionDetection::ApplyGroundColor(platform::Color groundColor) {
    groundGreen = groundColor.g;
    groundBlue = groundColor.b;
    isRoadPixel = IsRoadColor(groundColor);
    // The state starts as off road, so a race that begins on dirt sends no event until the car
    // first reaches road.
    if (isRoadPixel != isOnRoad) {
        isOnRoad = isRoadPixel;
        changedOnRoad.Invoke(isOnRoad);
    }
    // Computed even when the road state is unchanged, because a flip may have replaced the
    // factors. With drag 2, road factor 1.5 and dirt factor 0.5, this gives 3 on the road and 1
    // off it.
    friction = startDrag * (isOnRoad ? curRoadMulti : curDirtMulti);
    if (friction != lastFriction) {
        lastFriction = friction;
        changedFriction.Invoke(friction);
    }
}

// The side index, the flip cool-down and the last published road state and friction stay as they
// are.
void FrictionDetection::DoReset() {
    hasExploded = false;
    ApplyCarSide();
}

void FrictionDetection::FlipCarSide() {
    const float now = platform::Time::GameTime();
    // The comparison is strict: after a flip at 10 s with a cool-down of 2 s, a press at exactly
    // 12 s is still refused.
    if (!(now > nextFlipTime)) return;
    nextFlipTime = now + flipCarCooldown;
    // Sent before the index moves, so the button shows the side the car is leaving.
    FlipCarSideSprite(curCarSideIndex);
    // A copy of the pointer, since ApplyCarSide overwrites curCarSide and the event below still
    // needs the old side.
    const std::shared_ptr<const CarSide> previous = curCarSide;
    // Wraps at the end of the list: three sides run 0, 1, 2, 0.
    curCarSideIndex = curCarSideIndex + 1 >= carSideCount ? 0 : curCarSideIndex + 1;
    ApplyCarSide();
    flippedCarSide.Invoke(previous);
}

void FrictionDetection::FlipCarSideSprite(int index) {
    if (index < 0 || static_cast<size_t>(index) >= availableCarSides.size()) return;
    const std::shared_ptr<const CarSide>& side = availableCarSides[static_cast<size_t>(index)];
    if (!side) return;
    changedCarSideSprite.Invoke(side->carSprite);
}

void FrictionDetection::ApplyCarSide() {
    if (curCarSideIndex < 0 || static_cast<size_t>(curCarSideIndex) >= availableCarSides.size()) return;
    const std::shared_ptr<const CarSide> side = availableCarSides[static_cast<size_t>(curCarSideIndex)];
    if (!side) return;
    curCarSide = side;
    curRoadMulti = side->roadMulti;
    curDirtMulti = side->dirtMulti;
    if (platform::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = side->carSprite;
    if (platform::SpriteRenderer* r = spriteRendererOutline.Get()) r->sprite = side->carSpriteOutline;
    // Scales the starting mass, not the current one, so repeated flips do not compound: 10 with
    // massMulti 1.5 is 15 each time.
    if (platform::Rigidbody2D* body = thisRigidbody2D.Get()) body->SetMass(startMass * side->massMulti);
    if (platform::PolygonCollider2D* collider = thisPolygonCollider2D.Get()) {
        collider->paths = side->polygonCollider2D;
        collider->Rebuild();
    }
    changedCarSide.Invoke();
}

void FrictionDetection::SetupOnChangedFriction(CarEngine* carEngine) {
    // Connecting sends nothing by itself; the engine keeps its current limits until the friction
    // next changes.
    frictionLinks += changedFriction.Connect(carEngine, &CarEngine::SetCurAccelerationAndSetCurMoveSpeedMax);
}

void FrictionDetection::UnlinkOnChangedFriction(CarEngine* carEngine) {
    frictionLinks.Release(carEngine);
}

} // namespace game
