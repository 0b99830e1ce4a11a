#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (CanClick()) {
        onClick.Invoke();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    isPressed = CanClick();
}

void Button::OnPointerUp(const PointerEvent&, bool overTarget) {
    const bool wasPressed = isPressed;
    isPressed = false;
    if (wasPressed && overTarget) {
        Click();
    }
}

} // namespace engine
