#include "progression/SideArrowScreenComponent.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "player/PlayerComponent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float Tiny = 1e-5f;

// Lengths up to Tiny give an exact zero instead of a division by almost nothing, so callers can
// compare the result with zero.
engine::Vec3 NormalizedOrZero(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length <= Tiny ? engine::Vec3{0} : v / length;
}

engine::Vec2 NormalizedOrZero(const engine::Vec2& v) {
    const float length = glm::length(v);
    return length <= Tiny ? engine::Vec2{0} : v / length;
}

} // namespace

SideArrowScreenComponent& SideArrowScreenComponent::PreStart(engine::Camera* camera,
                                                             engine::Transform* centerTransform,
                                                             engine::Transform* target) {
    cam.Reset(camera);
    center.Reset(centerTransform);
    Target.Reset(target);
    work = true;
    return *this;
}

void SideArrowScreenComponent::Work(bool status) {
    work = status;
    if (engine::Transform* a = arrow.Get()) {
        a->gameObject().SetActive(status);
    }
    // The player is only a fallback: a centre that is already set stays. Both switching on and
    // switching off make this lookup.
    if (center.Get() == nullptr) {
        const GameData* game = SessionGameData();
        if (PlayerComponent* player = game != nullptr ? game->playerComponent.Get() : nullptr) {
            center.Reset(&player->transform());
        }
    }
}

void SideArrowScreenComponent::SetIcon(const engine::SpriteId& sprite) {
    if (engine::Image* image = icon.Get()) {
        image->sprite = sprite;
    }
}

// Replaces whatever camera was set before this point.
void SideArrowScreenComponent::Start() {
    cam.Reset(engine::Camera::main());
}

engine::ScreenRect SideArrowScreenComponent::Bounds(const engine::Camera& camera) const {
    if (const engine::RectTransform* rect = area.Get()) {
        return rect->Rect();
    }
    return {{0, 0}, {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())}};
}

// The margin t is a share of the bounds on each side. On a 1000 by 500 screen with t 0.05, pixel
// (960, 250) becomes (0.96, 0.5) and counts as outside, because 0.96 is above 0.95.
bool SideArrowScreenComponent::WorldPointInScreenBounds(const engine::Vec3& point,
                                                        const engine::Camera& camera, float t) {
    screenPosition = camera.WorldToViewportPoint(point);
    const engine::ScreenRect bounds = Bounds(camera);
    // An empty area would divide by zero below; it counts as off screen instead.
    if (bounds.size.x <= 0 || bounds.size.y <= 0) {
        return false;
    }
    const engine::Vec2 pixel{screenPosition.x * static_cast<float>(camera.pixelWidth()),
                             screenPosition.y * static_cast<float>(camera.pixelHeight())};
    const engine::Vec2 f = (pixel - bounds.min) / bounds.size;
    return t <= f.x && f.x <= 1 - t && t <= f.y && f.y <= 1 - t;
}

void SideArrowScreenComponent::Update() {
    engine::Transform* target = Target.Get();
    const engine::Camera* camera = cam.Get();
    if (target == nullptr || !work || camera == nullptr) {
        Active(false);
        aimed = false;
        return;
    }
    const engine::Transform* from = center.Get();
    const engine::Transform& view = camera->transform();
    const Aim now{target->position(),
                  from != nullptr ? from->position() : engine::Vec3{0},
                  view.position(),
                  view.rotation(),
                  {camera->fieldOfView, camera->orthographicSize, camera->orthographic ? 1.0f : 0.0f},
                  Bounds(*camera),
                  {treshold, hideIfOnScreen ? 1.0f : 0.0f, static_cast<float>(camera->pixelWidth()),
                   static_cast<float>(camera->pixelHeight())}};
    if (aimed && now == lastAim) {
        return;
    }
    aimed = true;
    lastAim = now;
    const bool inBounds = WorldPointInScreenBounds(target->position(), *camera, treshold);
    if (hideIfOnScreen == inBounds) {
        Active(false);
        return;
    }
    Active(true);
    engine::Vec3 d = target->position() - (from != nullptr ? from->position() : engine::Vec3{0});
    d.y = 0;
    d = NormalizedOrZero(d);
    if (d == engine::Vec3{0}) {
        // Straight above or below the centre: no direction, so stay where it was.
        return;
    }
    if (engine::Transform* a = arrow.Get()) {
        a->SetRotation(GetScreenRotationFromWorldDirection(d, *camera));
    }
    const engine::Vec2 pixels = GetClampedScreenPositionFromWorldPoint(d, *camera, treshold, Bounds(*camera));
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        rect->SetScreenPosition(pixels);
    } else {
        transform().SetPosition({pixels.x, pixels.y, 0});
    }
}

// The flag starts as true, so the first call with false does write the zero scale.
void SideArrowScreenComponent::Active(bool status) {
    if (status == active) {
        return;
    }
    transform().SetLocalScale(engine::Vec3{status ? 1.0f : 0.0f});
    active = status;
}

// Removes the part of the direction that runs along the camera's view, then turns the remaining x
// and z by the camera's yaw. For a camera at yaw 0 looking 45 degrees down, world (0, 0, 1)
// becomes about (0, 0.71): straight up the screen, and shorter than 1.
engine::Vec2 SideArrowScreenComponent::ScreenDirection(const engine::Vec3& direction,
                                                       const engine::Camera& camera) {
    const engine::Vec3 forward = camera.transform().forward();
    engine::Vec3 onPlane = direction;
    const float forwardSquared = glm::dot(forward, forward);
    if (forwardSquared > 0) {
        onPlane -= forward * (glm::dot(direction, forward) / forwardSquared);
    }
    onPlane = NormalizedOrZero(onPlane);
    const engine::Vec2 flat{onPlane.x, onPlane.z};
    const float yaw = glm::radians(camera.transform().eulerAngles().y);
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return {flat.x * c - flat.y * s, flat.x * s + flat.y * c};
}

engine::Quat SideArrowScreenComponent::GetScreenRotationFromWorldDirection(const engine::Vec3& direction,
                                                                           const engine::Camera& camera) {
    const engine::Vec2 s = NormalizedOrZero(ScreenDirection(direction, camera));
    // Looking along +z with s as up, then half a turn: the graphic's local
    // down axis ends up along s.
    const float upAngle = glm::degrees(std::atan2(-s.x, s.y));
    return engine::math::Euler({0, 0, upAngle + 180});
}

engine::Vec2 SideArrowScreenComponent::GetClampedScreenPositionFromWorldPoint(const engine::Vec3& direction,
                                                                              const engine::Camera& camera,
                                                                              float t) {
    return GetClampedScreenPositionFromWorldPoint(
        direction, camera, t,
        {{0, 0}, {static_cast<float>(camera.pixelWidth()), static_cast<float>(camera.pixelHeight())}});
}

engine::Vec2 SideArrowScreenComponent::GetClampedScreenPositionFromWorldPoint(
    const engine::Vec3& direction, const engine::Camera& camera, float t, const engine::ScreenRect& bounds) {
    // Follows the ray from the middle of the bounds along s until it meets the inset border. For
    // 1000 by 500 bounds at the origin, t 0.05 and s = (1, 0), g is 1500 and insetWidth 950, so k
    // is 1500 / 475 and the result is (975, 250). The length of s cancels out through k.
    const engine::Vec2 s = ScreenDirection(direction, camera);
    const float width = bounds.size.x;
    const float height = bounds.size.y;
    const float m = std::max(width, height);
    const float g = s.x * m * 1.5f;
    const float h = s.y * m * 1.5f;
    // The inset is taken from the whole width, so each side loses half of it: 25 pixels for m 1000
    // and t 0.05.
    const float insetWidth = width - m * t;
    const float insetHeight = height - m * t;
    // Comparing r with q amounts to asking whether |h| / insetHeight is at least |g| / insetWidth,
    // that is, whether the ray meets the top or bottom edge before a side edge.
    const float r = (insetWidth / insetHeight) * (std::abs(h) - insetHeight);
    const float q = std::abs(g) - insetWidth;
    const bool throughTopOrBottom = r >= q;
    const float edge = throughTopOrBottom ? insetHeight : insetWidth;
    const float length = std::sqrt(g * g + h * h);
    float angle = 0;
    if (length >= 1e-15f) {
        angle = glm::degrees(std::acos(std::clamp(h / length, -1.0f, 1.0f)));
    }
    // The angle is measured from the vertical. For a side edge the added 90 turns the cosine into
    // a sine, whose sign the abs below removes.
    const float c = std::cos(glm::radians(throughTopOrBottom ? angle : angle + 90));
    const float k = length / std::abs(edge * 0.5f / c);
    // A zero direction gives k = 0 and would divide by zero below. Written as a negation, the test
    // catches NaN as well.
    if (!(k > 0) || !std::isfinite(k)) {
        return bounds.center();
    }
    return bounds.min + engine::Vec2{g / k + width * 0.5f, h / k + height * 0.5f};
}
