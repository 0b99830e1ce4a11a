#include "engine/core/World.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
World* currentWorld = nullptr;

} // namespace

std::filesystem::path DefaultContentDirectory() {
    if (const char* env = std::getenv("MILLSTEAD_CONTENT_DIR"); env != nullptr && *env != 0) {
        return env;
    }
#ifdef MILLSTEAD_INSTALLED_CONTENT_DIR
    // An installed game: bin/millstead finds share/millstead/content beside it.
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Two levels up from the binary: /opt/game/bin/millstead gives /opt/game. If the link
        // can't be read or the folder is absent, the choice falls through to the defaults below.
        const auto installed = exe.parent_path().parent_path() / MILLSTEAD_INSTALLED_CONTENT_DIR;
        if (std::filesystem::is_directory(installed, error)) {
            return installed;
        }
    }
#endif
#ifdef MILLSTEAD_CONTENT_DIR
    return MILLSTEAD_CONTENT_DIR;
#else
    return "content";
#endif
}

World::World(WorldOptions options)
    : previous(currentWorld), randomSource(options.seed), screenW(options.screenWidth),
      screenH(options.screenHeight) {
    // Set before the stores are built, so code running in their constructors already finds this
    // world through Current().
    currentWorld = this;
    contentStore = std::make_unique<Content>(*this, options.contentDir.empty() ? DefaultContentDirectory()
                                                                               : options.contentDir);
    templateStore = std::make_unique<Scene>(this, false);
    liveScene = std::make_unique<Scene>(this, true);
}

World::~World() {
    // Components may still talk to services while they are torn down.
    liveScene.reset();
    templateStore.reset();
    bySlot.clear();
    services.clear();
    if (currentWorld == this) {
        currentWorld = previous;
    }
}

World& World::Current() {
    if (currentWorld == nullptr) {
        throw std::logic_error("no world is running");
    }
    return *currentWorld;
}

World* World::TryCurrent() {
    return currentWorld;
}

void World::SetScreenSize(int width, int height) {
    screenW = std::max(1, width);
    screenH = std::max(1, height);
}

void World::SetInBackground(bool hidden) {
    const bool was = paused();
    inBackground = hidden;
    TellPaused(was);
}

void World::SetRunInBackground(bool keep) {
    const bool was = paused();
    keepRunning = keep;
    TellPaused(was);
}

void World::TellPaused(bool was) {
    if (paused() != was) {
        for (auto& [type, s] : services) {
            s->PausedChanged(paused());
        }
    }
}

size_t World::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddService(std::type_index type, size_t slot, std::unique_ptr<Service> service) {
    if (bySlot.size() <= slot) {
        bySlot.resize(slot + 1, nullptr);
    }
    bySlot[slot] = service.get();
    services.emplace_back(type, std::move(service));
    std::stable_sort(services.begin(), services.end(),
                     [](const auto& a, const auto& b) { return a.second->Order() < b.second->Order(); });
}

void World::Tick(float dt) {
    TimeState& t = timeState;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    ++t.frameCount;

    inputState.BeginFrame();
    liveScene->RunStarts();

    t.accumulator += t.deltaTime;
    int steps = 0;
    // With a 0.02 step, a 0.05 frame runs two steps and carries about 0.01 over. The tolerance
    // lets a step run when rounding leaves the sum a hair short. The accumulator grows by scaled
    // time, so a time scale of 0 adds nothing to it.
    while (t.accumulator + 1e-7 >= t.fixedDeltaTime && steps < t.maxStepsPerFrame) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        liveScene->RunFixedUpdate();
        // Walked by index because a step may call GetService and grow the vector, which would
        // invalidate iterators.
        for (size_t i = 0; i < services.size(); ++i) {
            services[i].second->FixedStep();
        }
        t.inFixedStep = false;
        t.accumulator -= t.fixedDeltaTime;
        ++steps;
    }
    // At the cap, no more than one step of backlog is kept: a 1 s frame runs 8 steps of 0.02 and
    // cuts the remaining 0.84 to 0.02, so one slow frame doesn't weigh on those that follow.
    if (steps == t.maxStepsPerFrame) {
        t.accumulator = std::min(t.accumulator, static_cast<double>(t.fixedDeltaTime));
    }

    liveScene->RunUpdate();
    liveScene->routines().ResumeReady();
    for (size_t i = 0; i < services.size(); ++i) {
        services[i].second->FrameStep();
    }
    liveScene->RunLateUpdate();
    for (size_t i = 0; i < services.size(); ++i) {
        services[i].second->LateStep();
    }
    liveScene->FlushDestroyed();

    if (pendingScene) {
        // Copied and cleared before loading, so a LoadScene call made during the load stays
        // pending for the end of the next frame.
        const auto file = *pendingScene;
        pendingScene.reset();
        ReplaceScene(file);
    }
}

void World::LoadScene(int buildIndex) {
    pendingScene = contentStore->SceneByIndex(buildIndex);
}

void World::LoadSceneNow(const std::filesystem::path& file) {
    ReplaceScene(file);
}

void World::ReplaceScene(const std::filesystem::path& file) {
    // The first load has no earlier scene to announce. Later ones run the hooks and services while
    // the old objects still exist, before Clear.
    if (scenesLoaded > 0) {
        for (auto& hook : unloadHooks) {
            hook();
        }
        for (auto& [type, s] : services) {
            s->SceneUnloading();
        }
    }
    liveScene->Clear(true);
    // Set ahead of the load, so code it runs already sees the new file. If loading throws,
    // scenesLoaded stays as it was and SceneLoaded is not sent.
    sceneFile = file;
    contentStore->LoadScene(*liveScene, file);
    ++scenesLoaded;
    for (auto& [type, s] : services) {
        s->SceneLoaded();
    }
}

void World::Quit() {
    liveScene->BroadcastQuit();
}

// ---- static accessors ------------------------------------------------------------

TimeState& Time::State() {
    // Stands in while no world exists, so time can be read and the scale set without one.
    static TimeState fallback;
    return currentWorld != nullptr ? currentWorld->time() : fallback;
}

const InputState& Input::State() {
    static InputState fallback;
    return currentWorld != nullptr ? currentWorld->input() : fallback;
}

RandomSource& Random::Source() {
    static RandomSource fallback;
    return currentWorld != nullptr ? currentWorld->random() : fallback;
}

namespace detail {
RoutineClock CurrentRoutineClock() {
    const TimeState& t = Time::State();
    return {t.frameCount, t.time, t.unscaledTime};
}

void ReportRoutineFailure(const std::exception_ptr& error) {
    try {
        // An exception_ptr can't be inspected directly, so it is rethrown to reach the message;
        // both handlers log it and let it go no further.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Unknown exception in routine");
    }
}
} // namespace detail

} // namespace engine
