#pragma once
// Clicks when a press that began on it is released over it. A button that is
// not interactable (or disabled) still takes the press, so it does not fall
// through to what lies behind, but never clicks.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public PointerTarget {
public:
    bool interactable = true;
    UiEvent<> onClick;

    // Held down by a pointer right now (drawn darker by the renderer).
    bool pressed() const { return isPressed; }
    // A click from code (a key shortcut, a script); ignored when not interactable.
    void Click();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool overTarget) override;
    void OnPointerCancel() override { isPressed = false; }
    void OnDisable() override { isPressed = false; }

    template <class F> static void Fields(F& f) { f("interactable", &Button::interactable); }

private:
    bool CanClick() const { return interactable && isActiveAndEnabled(); }
    bool isPressed = false;
};

} // namespace engine
