#pragma once
// The eye the scene is drawn from. Screen points are pixels with the origin
// at the bottom-left and y up; viewport points run 0..1 across the screen;
// both carry the depth in metres in front of the camera as z.
#include "engine/camera/Ray.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    using RegistryTag = Camera; // the main camera is looked up many times a frame
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees
    float orthographicSize = 5; // half the view height, metres
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.53f, 0.75f, 0.92f, 1};

    // The first active, enabled camera on an active object tagged "MainCamera".
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Mat4 viewMatrix() const;       // world to view (view looks down -z)
    Mat4 projectionMatrix() const; // view to clip, depth -1..1

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // From the near plane through a pixel.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    template <class F> static void Fields(F& f) {
        f("orthographic", &Camera::orthographic);
        f("fieldOfView", &Camera::fieldOfView);
        f("orthographicSize", &Camera::orthographicSize);
        f("nearClipPlane", &Camera::nearClipPlane);
        f("farClipPlane", &Camera::farClipPlane);
        f("backgroundColor", &Camera::backgroundColor);
    }
};

} // namespace engine
