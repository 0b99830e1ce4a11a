#pragma once
// Frame times of the current world. During a physics step deltaTime() is the
// fixed step, as game code expects.
#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;         // scaled frame time
    float unscaledDeltaTime = 0; // real frame time
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    double time = 0;         // scaled time since start
    double unscaledTime = 0; // real time since start
    double fixedTime = 0;
    uint64_t frameCount = 0;
    int maxStepsPerFrame = 8; // bounds physics catch-up
    bool inFixedStep = false;
    double accumulator = 0;
};

struct Time {
    static TimeState& State();
    static float deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
    static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
    static float fixedDeltaTime() { return State().fixedDeltaTime; }
    static void SetTimeScale(float s) { State().timeScale = s < 0 ? 0 : s; }
    static double time() { return State().time; }
    static uint64_t frameCount() { return State().frameCount; }
};

} // namespace engine
