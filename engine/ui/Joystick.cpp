/*
 * Combines drag, keyboard and gamepad into one direction, with the drag first and the gamepad
 * last. Pointer events only record the base and pointer positions in pixels; the direction and the
 * handle position are computed from them on demand.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

namespace {

// Vectors of length 1 or less, zero included, pass unchanged, so nothing is divided by zero. Keys
// giving (1, 1) become about (0.71, 0.71).
Vec2 ClampLength(Vec2 v) {
    const float len = glm::length(v);
    return len > 1 ? v / len : v;
}

Vec2 KeyDirection() {
    Vec2 v{0};
    if (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) {
        v.x += 1;
    }
    if (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) {
        v.x -= 1;
    }
    if (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) {
        v.y += 1;
    }
    if (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) {
        v.y -= 1;
    }
    return ClampLength(v);
}

} // namespace

Vec2 Joystick::ApplyDeadZone(Vec2 v) const {
    v = ClampLength(v);
    // There is no rescaling past the dead zone: with 0.1, a length of 0.09 gives zero and 0.2
    // stays 0.2.
    return glm::length(v) < deadZone ? Vec2{0} : v;
}

Vec2 Joystick::Direction() const {
    // Make sure this frame's presses and drags have been seen.
    if (World* world = World::TryCurrent()) {
        world->GetService<EventSystem>().Process();
    }
    if (!isActiveAndEnabled()) {
        return Vec2{0};
    }
    // A drag inside the dead zone returns zero rather than falling through to the keys or gamepad.
    if (dragging) {
        return ApplyDeadZone(DragVector());
    }
    if (useKeyboard) {
        const Vec2 keys = KeyDirection();
        // Opposite keys cancel to zero, which lets the gamepad through.
        if (keys != Vec2{0}) {
            return keys;
        }
    }
    if (useGamepad) {
        const Vec2 s = Input::stick();
        return ApplyDeadZone({std::clamp(s.x, -1.0f, 1.0f), std::clamp(s.y, -1.0f, 1.0f)});
    }
    return Vec2{0};
}

bool Joystick::IsDragging() const {
    return dragging && isActiveAndEnabled();
}

Vec2 Joystick::RestPosition() const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    return rt != nullptr ? rt->Rect().center() : Vec2{0};
}

Vec2 Joystick::DragVector() const {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    const float range = handleRange * (rt != nullptr ? rt->Scale() : 1.0f);
    // With handleRange 150 and scale 2 the range is 300 pixels, so a pointer 150 pixels right of
    // the base gives (0.5, 0).
    return range > 0 ? (pointer - base) / range : Vec2{0};
}

Vec2 Joystick::BasePosition() const {
    return IsDragging() ? base : RestPosition();
}

Vec2 Joystick::HandlePosition() const {
    if (!IsDragging()) {
        return RestPosition();
    }
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    const float range = handleRange * (rt != nullptr ? rt->Scale() : 1.0f);
    return base + ClampLength(DragVector()) * range;
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    dragging = true;
    // A floating stick starts at zero deflection, while a fixed one pressed off centre deflects at
    // once.
    base = mode == JoystickMode::Floating ? e.position : RestPosition();
    pointer = e.position;
}

} // namespace engine
