/*
 * Turns a press and its release into one click. The press records whether clicking was allowed,
 * and Click() checks again before the sound and onClick run.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace engine {

void Button::Click() {
    if (CanClick()) {
        if (World* world = World::TryCurrent()) {
            world->GetService<AudioService>().PlayButton();
        }
        onClick.Invoke();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    isPressed = CanClick();
}

void Button::OnPointerUp(const PointerEvent&, bool overTarget) {
    const bool wasPressed = isPressed;
    // Cleared before Click(), so onClick handlers already see the button as released.
    isPressed = false;
    if (wasPressed && overTarget) {
        Click();
    }
}

} // namespace engine
