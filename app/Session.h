#pragma once
// One run of the game: process-wide settings from the options, the world
// and its first scene. Shared by the window and the headless runner.
#include "app/Options.h"
#include "engine/core/World.h"

#include <memory>

namespace app {

class Session {
public:
    // Throws engine::ContentError for a broken scene, std::runtime_error otherwise.
    explicit Session(const Options& options);
    ~Session();
    engine::World& world() { return *gameWorld; }

private:
    std::unique_ptr<engine::World> gameWorld;
    bool ownsLogFile = false;
};

} // namespace app
