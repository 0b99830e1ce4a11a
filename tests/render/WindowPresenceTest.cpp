#include "render/WindowPresence.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(WindowPresence, TheWindowIsInTheBackgroundWhileMinimisedOrWithoutFocus) {
    struct Step {
        SDL_WindowEventID event;
        bool background;
        bool changed;
    };
    // Minimised and unfocused at once: back only when both are undone.
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT_MOVED, false, false},       {SDL_WINDOWEVENT_FOCUS_LOST, true, true},
        {SDL_WINDOWEVENT_MINIMIZED, true, false},    {SDL_WINDOWEVENT_RESTORED, true, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, false, true}, {SDL_WINDOWEVENT_HIDDEN, true, true},
        {SDL_WINDOWEVENT_SHOWN, false, true},        {SDL_WINDOWEVENT_FOCUS_GAINED, false, false},
    };
    render::WindowPresence presence;
    EXPECT_FALSE(presence.InBackground());
    for (const Step& step : steps) {
        SDL_WindowEvent e{};
        e.type = SDL_WINDOWEVENT;
        e.event = static_cast<Uint8>(step.event);
        EXPECT_EQ(presence.Handle(e), step.changed) << int(step.event);
        EXPECT_EQ(presence.InBackground(), step.background) << int(step.event);
    }
}

} // namespace
