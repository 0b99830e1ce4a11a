#pragma once
// The desktop's input devices feeding the world's input state: keyboard,
// mouse (as the pointer, y flipped to a bottom-left origin), touches, and
// the first gamepad's left stick; gamepad rumble plays haptic pulses.
#include "engine/core/Input.h"
#include "render/KeyCodes.h"
#include "render/TouchTracker.h"

union SDL_Event;
struct _SDL_GameController;

namespace render {

// Radial dead zone: lengths below deadZone give zero, the rest is rescaled
// so the output still reaches 1; the result never exceeds length 1.
engine::Vec2 ApplyStickDeadZone(engine::Vec2 raw, float deadZone);

class InputDevices {
public:
    explicit InputDevices(engine::InputState& input);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Window size in SDL's units and the drawable size in pixels (they differ on HiDPI screens).
    void SetViewport(int windowW, int windowH, int pixelW, int pixelH);
    // Returns false for events this class does not handle.
    bool Handle(const SDL_Event& event);
    // Once per frame, before the tick: touches and the stick.
    void Frame();
    // The window went to the background: what is held is let go (its release
    // may come to another window). SDL itself lets go of the keys.
    void LetGo();

    bool quitRequested() const { return quit; }

private:
    engine::Vec2 ToPixels(float x, float y) const;
    void OpenController(int index);
    void CloseController(int instanceId);
    void OnKey(const SDL_Event& e);
    void OnMouseButton(const SDL_Event& e);
    void OnFinger(const SDL_Event& e);
    void OnControllerButton(const SDL_Event& e);

    engine::InputState& input;
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    TouchTracker touches;
    _SDL_GameController* controller = nullptr;
    int controllerId = -1;
    bool quit = false;
};

} // namespace render
