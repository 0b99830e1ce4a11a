#pragma once
// The running game: one live scene, a store of templates, content, time,
// input, the random source, the screen and the engine services, and the
// frame loop that ties them together.
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Content;

// $MILLSTEAD_CONTENT_DIR, else the content installed beside the executable
// (bin/../share/millstead/content), else the content folder of the source tree.
std::filesystem::path DefaultContentDirectory();

struct WorldOptions {
    uint64_t seed = 1;
    std::filesystem::path contentDir; // empty: the built-in content folder
    int screenWidth = 1080;
    int screenHeight = 1920;
};

class World {
public:
    explicit World(WorldOptions options = {});
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world most recently made and still alive.
    static World& Current();
    static World* TryCurrent();

    Scene& scene() { return *liveScene; }
    Scene& templates() { return *templateStore; }
    Content& content() { return *contentStore; }
    TimeState& time() { return timeState; }
    InputState& input() { return inputState; }
    RandomSource& random() { return randomSource; }

    Vec2 screenSize() const { return {static_cast<float>(screenW), static_cast<float>(screenH)}; }
    void SetScreenSize(int width, int height);

    // One frame of the given real duration.
    void Tick(float unscaledDeltaTime);

    // Replaces the scene at the end of this frame (a restart when it is the same one).
    void LoadScene(int buildIndex);
    // Replaces the scene now; content errors propagate as ContentError.
    void LoadSceneNow(const std::filesystem::path& file);
    const std::filesystem::path& currentSceneFile() const { return sceneFile; }
    int loadCount() const { return scenesLoaded; }

    // Called before the scene is replaced (signal hubs, caches...).
    void AddSceneUnloadHook(std::function<void()> hook) { unloadHooks.push_back(std::move(hook)); }

    // A failure the game cannot go on from (a start-up that could not happen).
    // The first one is kept; the runners end the run with it.
    void ReportFatal(std::exception_ptr error) {
        if (!fatal) {
            fatal = std::move(error);
        }
    }
    const std::exception_ptr& fatalError() const { return fatal; }

    // The window or page went out of sight (minimised, hidden) or lost focus,
    // or came back. Unless the game keeps running in the background it pauses:
    // the frame drivers stop ticking it and the services are told (the sound
    // fades out), until it is back. The one place both platforms report to.
    void SetInBackground(bool hidden);
    void SetRunInBackground(bool keep);
    bool runsInBackground() const { return keepRunning; }
    bool paused() const { return inBackground && !keepRunning; }

    void RequestQuit() { quitWanted = true; }
    bool quitRequested() const { return quitWanted; }
    // Quit callbacks on every component.
    void Quit();

    template <class T> T& GetService() {
        if (auto* s = FindService<T>()) {
            return *s;
        }
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        AddService(std::type_index(typeid(T)), ServiceSlot<T>(), std::move(made));
        return ref;
    }
    // Asked many times a frame (every physics query goes through one):
    // an index, where comparing type names would cost a string compare each.
    template <class T> T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        return slot < bySlot.size() ? static_cast<T*>(bySlot[slot]) : nullptr;
    }

private:
    // A small number per service class, the same in every world.
    static size_t NextServiceSlot();
    template <class T> static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    void AddService(std::type_index type, size_t slot, std::unique_ptr<Service> service);
    void ReplaceScene(const std::filesystem::path& file);
    void TellPaused(bool was);

    World* previous;
    TimeState timeState;
    InputState inputState;
    RandomSource randomSource;
    int screenW, screenH;
    std::unique_ptr<Content> contentStore;
    std::unique_ptr<Scene> templateStore;
    std::unique_ptr<Scene> liveScene;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services;
    std::vector<Service*> bySlot; // the services above, by their class's slot
    std::vector<std::function<void()>> unloadHooks;
    std::optional<std::filesystem::path> pendingScene;
    std::filesystem::path sceneFile;
    int scenesLoaded = 0;
    bool quitWanted = false;
    bool inBackground = false;
    bool keepRunning = false;
    std::exception_ptr fatal;
};

} // namespace engine
