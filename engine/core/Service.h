#pragma once
// A world-wide engine service (physics, tweens, animation, cameras...) that
// the main loop calls at fixed points of the frame.
namespace engine {

class World;

class Service {
public:
    explicit Service(World& w) : world(w) {}
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    virtual ~Service() = default;

    // Lower runs first within a stage.
    virtual int Order() const { return 0; }
    // After the components' physics-step callbacks.
    virtual void FixedStep() {}
    // After per-frame callbacks and routines (tweens, animation).
    virtual void FrameStep() {}
    // After the after-frame callbacks (camera placement).
    virtual void LateStep() {}
    // The scene is about to be replaced / was just loaded.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded() {}
    // The game paused in the background, or resumed (World::SetInBackground).
    virtual void PausedChanged(bool /*paused*/) {}

protected:
    World& world;
};

} // namespace engine
