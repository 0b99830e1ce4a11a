#include "render/WindowPresence.h"

#include <SDL.h>

namespace render {

bool WindowPresence::Handle(const SDL_WindowEvent& event) {
    const bool was = InBackground();
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        minimised = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        minimised = false;
        break;
    default:
        break;
    }
    return InBackground() != was;
}

} // namespace render
