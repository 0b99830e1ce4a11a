#pragma once
// A clip described in content: its length, whether it loops and the named
// events it raises at given times.
#include "engine/core/Asset.h"

#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float time = 0; // seconds from the clip's start
    std::string name;

    template <class F> static void Fields(F& f) {
        f("time", &AnimationEvent::time);
        f("name", &AnimationEvent::name);
    }
};

class AnimationClip : public Asset {
public:
    float length = 1; // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;

    template <class F> static void Fields(F& f) {
        f("length", &AnimationClip::length);
        f("loop", &AnimationClip::loop);
        f("events", &AnimationClip::events);
    }
};

} // namespace engine
