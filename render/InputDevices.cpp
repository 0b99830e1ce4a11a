#include "render/InputDevices.h"

#include "engine/services/Haptics.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace render {

engine::Vec2 ApplyStickDeadZone(engine::Vec2 raw, float deadZone) {
    float len = glm::length(raw);
    // The negated comparison also catches NaN and a zero-length stick, and a dead zone of 1 or
    // more would make the divisor below zero or negative.
    if (!(len > deadZone) || deadZone >= 1) {
        return {0, 0};
    }
    // Rescales so that output starts at 0 at the rim of the dead zone: with 0.15, a length of
    // 0.575 becomes 0.5. The cap keeps diagonals such as (1, 1) at length 1.
    float scaled = std::min((len - deadZone) / (1 - deadZone), 1.0f);
    return raw / len * scaled;
}

InputDevices::InputDevices(engine::InputState& state) : input(state) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) == SDL_TRUE) {
            OpenController(i);
            break;
        }
    }
    // The callback captures this, so the object must stay at its address until the destructor
    // unregisters it.
    engine::Haptics::SetDevice([this](engine::HapticKind kind) {
        if (controller == nullptr) {
            return;
        }
        bool light = kind == engine::HapticKind::LightImpact;
        SDL_GameControllerRumble(controller, light ? 0x3000 : 0x7000, light ? 0x5000 : 0xa000,
                                 light ? 40 : 90);
    });
}

InputDevices::~InputDevices() {
    // Unregistering comes first, so the callback cannot reach a closed controller or a destroyed
    // object.
    engine::Haptics::SetDevice(nullptr);
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    }
}

// Sizes are raised to at least 1 so that ToPixels does not divide by zero when a window reports no
// area.
void InputDevices::SetViewport(int ww, int wh, int pw, int ph) {
    windowW = std::max(ww, 1);
    windowH = std::max(wh, 1);
    pixelW = std::max(pw, 1);
    pixelH = std::max(ph, 1);
}

// With an 800x600 window on 1600x1200 pixels, (100, 50) becomes (200, 1100).
engine::Vec2 InputDevices::ToPixels(float x, float y) const {
    float sx = static_cast<float>(pixelW) / static_cast<float>(windowW);
    float sy = static_cast<float>(pixelH) / static_cast<float>(windowH);
    return {x * sx, static_cast<float>(pixelH) - y * sy};
}

// Takes a device index, which can change as devices come and go. The instance id stored here is
// what identifies the controller when it is removed.
void InputDevices::OpenController(int index) {
    if (controller != nullptr) {
        return;
    }
    controller = SDL_GameControllerOpen(index);
    if (controller != nullptr) {
        controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    }
}

void InputDevices::CloseController(int instanceId) {
    if (controller != nullptr && instanceId == controllerId) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
        controllerId = -1;
        // Frame stops updating the stick once no controller is open, so the last deflection would
        // otherwise persist.
        input.SetStick({0, 0});
    }
}

bool InputDevices::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.SetPointerPosition(
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(e);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(e);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        OnControllerButton(e);
        return true;
    default:
        return false;
    }
}

void InputDevices::OnKey(const SDL_Event& e) {
    if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && e.type == SDL_KEYDOWN) {
        quit = true;
    }
    if (e.key.repeat != 0) {
        return;
    }
    engine::Key k = KeyFromScancode(e.key.keysym.scancode);
    if (k == engine::Key::Unknown) {
        return;
    }
    if (e.type == SDL_KEYDOWN) {
        input.PressKey(k);
    } else {
        input.ReleaseKey(k);
    }
}

void InputDevices::OnMouseButton(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID) {
        return; // the touch itself is reported as a touch
    }
    int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
    input.SetPointerPosition(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.PressPointer(button);
    } else {
        input.ReleasePointer(button);
    }
}

void InputDevices::OnFinger(const SDL_Event& e) {
    // Finger coordinates are 0..1 across the window, y down.
    engine::Vec2 p(e.tfinger.x * static_cast<float>(pixelW), (1 - e.tfinger.y) * static_cast<float>(pixelH));
    auto id = static_cast<long long>(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        touches.Down(id, p);
    } else if (e.type == SDL_FINGERMOTION) {
        touches.Move(id, p);
    } else {
        touches.Up(id, p);
    }
}

void InputDevices::OnControllerButton(const SDL_Event& e) {
    // The south face button acts as Space, the engine's action key.
    if (e.cbutton.button != SDL_CONTROLLER_BUTTON_A) {
        return;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        input.PressKey(engine::Key::Space);
    } else {
        input.ReleaseKey(engine::Key::Space);
    }
}

void InputDevices::LetGo() {
    touches.Clear();
    for (int button = 0; button < 3; ++button) {
        if (input.GetMouseButton(button)) {
            input.ReleasePointer(button);
        }
    }
}

void InputDevices::Frame() {
    touches.Frame(input);
    if (controller != nullptr) {
        auto axis = [&](SDL_GameControllerAxis a) {
            return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(controller, a)) / 32767.0f, -1.0f,
                              1.0f);
        };
        engine::Vec2 raw(axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY));
        input.SetStick(ApplyStickDeadZone(raw, 0.15f));
    }
}

} // namespace render
