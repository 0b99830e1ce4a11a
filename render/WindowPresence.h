#pragma once
// Whether the window is where the player can see and use it. It goes to the
// background when it is minimised or hidden, or when another window takes
// the focus, and comes back when it is restored and focused again.
struct SDL_WindowEvent;

namespace render {

class WindowPresence {
public:
    // True when the event changed whether the window is in the background.
    bool Handle(const SDL_WindowEvent& event);
    bool InBackground() const { return minimised || !focused; }

private:
    bool focused = true; // a window that never hears of its focus is taken to have it
    bool minimised = false;
};

} // namespace render
