#include "app/Session.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Content.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameTypes.h"

#include <ostream>
#include <stdexcept>

namespace app {
namespace {
// What the lock file tells a second game about this one.
std::string RunDescription(Mode mode) {
    switch (mode) {
    case Mode::Desktop:
        return "the millstead window";
    case Mode::Headless:
        return "millstead --headless";
    case Mode::Autoplay:
        return "millstead autoplay";
    default:
        return "millstead";
    }
}
} // namespace

Session::Session(const Options& options) {
    if (!options.logFile.empty() && !engine::Log::OpenFile(options.logFile)) {
        throw std::runtime_error(options.logFile + ": cannot open the log file");
    }
    ownsLogFile = !options.logFile.empty();
    if (!options.dataDir.empty()) {
        engine::SetDataDirectory(options.dataDir);
        // A store opened earlier in this process belongs to another folder.
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    if (engine::PreferenceStore::HasCurrent()) {
        writeFailuresAtStart = engine::PreferenceStore::Current().WriteFailures();
    }
    folderLock =
        std::make_unique<engine::DataFolderLock>(engine::DataDirectoryPath(), RunDescription(options.mode));
    // The map's navigation mesh is kept between starts.
    engine::NavMeshService::SetCacheFolder(engine::DataDirectoryPath());
    RegisterGameTypes();
    engine::WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    if (options.width > 0) {
        worldOptions.screenWidth = options.width;
        worldOptions.screenHeight = options.height;
    }
    gameWorld = std::make_unique<engine::World>(worldOptions);
    // Listeners of a replaced scene must never run again.
    gameWorld->AddSceneUnloadHook([] { engine::SignalHub::Reset(); });
    engine::Haptics::SetClock([] {
        return engine::HapticStamp{engine::Time::frameCount(), engine::Time::time()};
    });
    gameWorld->GetService<engine::AudioService>().SetForcedMute(options.mute);
    const auto scene =
        options.scene.empty() ? gameWorld->content().SceneByIndex(0) : std::filesystem::path(options.scene);
    gameWorld->LoadSceneNow(scene);
}

bool Session::ReportFailedSaves(std::ostream& err) const {
    if (!engine::PreferenceStore::HasCurrent()) {
        return false;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // The last frame's saves count too.
    store.Flush();
    const int failed = store.WriteFailures() - writeFailuresAtStart;
    if (failed <= 0) {
        return false;
    }
    err << "millstead: " << failed << (failed == 1 ? " save" : " saves")
        << " could not be written during the run; the last: " << store.LastWriteFailure() << "\n";
    return true;
}

Session::~Session() {
    if (gameWorld) {
        gameWorld->Quit();
    }
    engine::Haptics::SetClock(nullptr);
    if (ownsLogFile) {
        engine::Log::OpenFile("");
    }
}

} // namespace app
