/*
 * Finds the main camera and converts points between world, viewport and screen. The conversions
 * rest on viewMatrix and projectionMatrix: points going out are multiplied through both, and rays
 * coming back use the inverse of their product. The screen variants only scale by the pixel size
 * and hand over to the viewport ones.
 */
#include "engine/camera/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
    World* world = World::TryCurrent();
    if (world == nullptr) {
        return nullptr;
    }
    Camera* found = nullptr;
    world->scene().ForEachRegistered<Camera>([&found](Camera& c) {
        // The walk goes on after a match, so the test for null is what keeps the first camera.
        if (found == nullptr && c.isActiveAndEnabled() && c.gameObject().CompareTag("MainCamera")) {
            found = &c;
        }
    });
    return found;
}

int Camera::pixelWidth() const {
    const World* w = World::TryCurrent();
    // Without a world the screen counts as one pixel, which keeps the aspect at 1 and the
    // divisions by size defined.
    return w != nullptr ? static_cast<int>(w->screenSize().x) : 1;
}

int Camera::pixelHeight() const {
    const World* w = World::TryCurrent();
    return w != nullptr ? static_cast<int>(w->screenSize().y) : 1;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    // A height of 0 gives a square aspect instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    // Scale is ignored: a scaled camera parent must not squash the view.
    const Transform& t = transform();
    // Built from position and rotation alone; its inverse takes the camera to the origin, and the
    // flip then puts a point 5 m ahead at z = -5.
    const Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // The scene's forward is +z; the view space looks down -z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        // With a half height of 5 and a 16:9 screen the half width is about 8.89.
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -view.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // Point on the view ray at depth z in front of the camera.
    const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    const Vec3 forward = transform().forward();
    const float along = glm::dot(ray.direction, forward);
    const float nearDepth = glm::dot(ray.origin - transform().position(), forward);
    // Depth is measured along forward from the eye, while the ray starts on the near plane and may
    // slant. For depth 10 and near 0.3 the centre ray runs 9.7 m, and one 30 degrees off runs 9.7
    // / 0.866, about 11.2 m.
    const float t = along != 0 ? (viewport.z - nearDepth) / along : 0;
    return ray.GetPoint(t);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    const Vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojecting a point on the near plane and one on the far plane gives the ray for both
    // perspective and orthographic cameras.
    Vec4 nearPoint = inv * Vec4(ndc, -1, 1);
    Vec4 farPoint = inv * Vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const Vec3 origin{nearPoint};
    return {origin, glm::normalize(Vec3{farPoint} - origin)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay(Vec2{ScreenToViewportPoint(Vec3(screen, 0))});
}

} // namespace engine
