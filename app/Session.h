#pragma once
// One run of the game: process-wide settings from the options, the world
// and its first scene. Shared by the window and the headless runner.
#include "app/Options.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolderLock.h"

#include <iosfwd>
#include <memory>

namespace app {

class Session {
public:
    // Throws engine::ContentError for a broken scene, std::runtime_error otherwise.
    explicit Session(const Options& options);
    ~Session();
    engine::World& world() { return *gameWorld; }
    // The run went on, but progress may be lost when a save failed: says how
    // many failed since the session began and the last cause on `err`, and
    // reports whether any did (the run then exits 1).
    bool ReportFailedSaves(std::ostream& err) const;

private:
    // Held from before the store opens until after the world is gone.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    std::unique_ptr<engine::World> gameWorld;
    bool ownsLogFile = false;
    int writeFailuresAtStart = 0;
};

} // namespace app
