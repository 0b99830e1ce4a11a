#pragma once
// A control that takes presses (button, slider, joystick). A press that hits
// a graphic goes to the nearest target on it or above it; that target then
// owns the pointer until release.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEvent {
    int pointerId = -1; // -1: the mouse; otherwise a touch finger id
    Vec2 position{0};   // pixels, origin bottom-left
    Vec2 pressPosition{0};
};

class PointerTarget : public Component {
public:
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerMove(const PointerEvent&) {}
    // overTarget: whether the release happened over this target's rect.
    virtual void OnPointerUp(const PointerEvent&, bool /*overTarget*/) {}
    // The pointer was taken away (the target was deactivated or disabled).
    virtual void OnPointerCancel() {}

    // Makes sure the world routes presses to controls.
    void OnEnable() override;

protected:
    PointerTarget() = default;
};

} // namespace engine
