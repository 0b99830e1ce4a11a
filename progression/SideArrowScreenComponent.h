#pragma once
// A screen-edge indicator: while its target is off screen, it sits on the
// inset screen border in the target's direction with its arrow turned to it.
// Shown and hidden through its scale, so it keeps updating. An `area` narrows
// "the screen" to the part the HUD leaves free, so the indicator never sits
// on a HUD panel and a target under the HUD counts as off screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render_data/Sprite.h"
#include "engine/ui/ScreenRect.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
} // namespace engine

class SideArrowScreenComponent : public engine::Component {
public:
    bool hideIfOnScreen = true;
    // Fraction of the viewport (of the area, when set): on-screen margin and border inset.
    float treshold = 0.05f;
    // The part of the screen to keep to (none: the whole screen).
    engine::Ref<engine::RectTransform> area;
    engine::Ref<engine::Transform> arrow;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Camera> cam;
    bool work = true;

    SideArrowScreenComponent& PreStart(engine::Camera* camera, engine::Transform* centerTransform,
                                       engine::Transform* target);
    void Work(bool status);
    void SetIcon(const engine::SpriteId& sprite);

    bool Shown() const { return active; }

    void Start() override;
    void Update() override;

    // The viewport point is stored in screenPosition; depth is not tested.
    bool WorldPointInScreenBounds(const engine::Vec3& point, const engine::Camera& camera, float t);

    // On-screen direction (x right, y up) of a world direction, not normalised.
    static engine::Vec2 ScreenDirection(const engine::Vec3& direction, const engine::Camera& camera);
    // Turns the arrow's local down axis along the on-screen direction.
    static engine::Quat GetScreenRotationFromWorldDirection(const engine::Vec3& direction,
                                                            const engine::Camera& camera);
    // Pixels on the border of the screen inset by max(W, H) * t.
    static engine::Vec2 GetClampedScreenPositionFromWorldPoint(const engine::Vec3& direction,
                                                               const engine::Camera& camera, float t);
    // The same on the border of `bounds` (pixels), W and H being its size.
    static engine::Vec2 GetClampedScreenPositionFromWorldPoint(const engine::Vec3& direction,
                                                               const engine::Camera& camera, float t,
                                                               const engine::ScreenRect& bounds);

    template <class F> static void Fields(F& f) {
        f("hideIfOnScreen", &SideArrowScreenComponent::hideIfOnScreen);
        f("treshold", &SideArrowScreenComponent::treshold);
        f("area", &SideArrowScreenComponent::area);
        f("arrow", &SideArrowScreenComponent::arrow);
        f("icon", &SideArrowScreenComponent::icon);
        f("Target", &SideArrowScreenComponent::Target);
        f("center", &SideArrowScreenComponent::center);
        f("work", &SideArrowScreenComponent::work);
    }

private:
    void Active(bool status);
    // The area's rect, or the whole screen.
    engine::ScreenRect Bounds(const engine::Camera& camera) const;

    // Everything a placement reads; the same as last frame places it where it is.
    struct Aim {
        engine::Vec3 target{0};
        engine::Vec3 from{0};
        engine::Vec3 cameraPosition{0};
        engine::Quat cameraRotation{1, 0, 0, 0};
        engine::Vec3 lens{0}; // field of view, orthographic size, orthographic
        engine::ScreenRect bounds;
        engine::Vec4 settings{0}; // treshold, hideIfOnScreen, the camera's pixel width and height
        bool operator==(const Aim& o) const {
            return target == o.target && from == o.from && cameraPosition == o.cameraPosition &&
                   cameraRotation == o.cameraRotation && lens == o.lens && bounds.min == o.bounds.min &&
                   bounds.size == o.bounds.size && settings == o.settings;
        }
    };

    bool active = true;
    engine::Vec3 screenPosition{0};
    bool aimed = false;
    Aim lastAim;
};
