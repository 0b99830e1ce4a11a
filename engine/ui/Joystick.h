#pragma once
// The on-screen stick. Direction() has components in -1..1 and length at most
// 1. A drag that begins on the joystick's rect steers it; a floating joystick
// also takes drags that begin anywhere no other UI element is hit, and its
// base jumps to where the drag began. Without a drag, WASD / arrow keys and
// the gamepad stick feed the same direction.
#include "engine/ui/PointerTarget.h"

#include <utility>

namespace engine {

enum class JoystickMode { Fixed, Floating };

template <class E> struct EnumNames;
template <> struct EnumNames<JoystickMode> {
    static constexpr std::pair<JoystickMode, const char*> values[] = {{JoystickMode::Fixed, "Fixed"},
                                                                      {JoystickMode::Floating, "Floating"}};
};

class Joystick : public PointerTarget {
public:
    JoystickMode mode = JoystickMode::Floating;
    // How far the handle travels from the base, in canvas units.
    float handleRange = 150;
    // Deflections shorter than this (fraction of the range) count as none.
    float deadZone = 0.1f;
    bool useKeyboard = true;
    bool useGamepad = true;

    Vec2 Direction() const;

    // For the renderer: whether a drag steers it, where the base and the
    // handle are in pixels.
    bool IsDragging() const;
    Vec2 BasePosition() const;
    Vec2 HandlePosition() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override { pointer = e.position; }
    void OnPointerUp(const PointerEvent&, bool) override { dragging = false; }
    void OnPointerCancel() override { dragging = false; }
    void OnDisable() override { dragging = false; }

    template <class F> static void Fields(F& f) {
        f("mode", &Joystick::mode);
        f("handleRange", &Joystick::handleRange);
        f("deadZone", &Joystick::deadZone);
        f("useKeyboard", &Joystick::useKeyboard);
        f("useGamepad", &Joystick::useGamepad);
    }

private:
    Vec2 DragVector() const;   // unclamped, in units of the range
    Vec2 RestPosition() const; // the rect's centre
    Vec2 ApplyDeadZone(Vec2 v) const;

    bool dragging = false;
    Vec2 base{0};
    Vec2 pointer{0};
};

} // namespace engine
