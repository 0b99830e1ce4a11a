#pragma once
// A looping cue that sounds while its object is active: the ambient bed, or
// running water at a place (spatial: it fades with distance from the listener).
#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"

#include <string>

namespace engine {

class AmbientSound : public Component {
public:
    std::string cue;
    bool spatial = false;
    float volume = 1;

    void OnEnable() override;
    void OnDisable() override;

    template <class F> static void Fields(F& f) {
        f("cue", &AmbientSound::cue);
        f("spatial", &AmbientSound::spatial);
        f("volume", &AmbientSound::volume);
    }

private:
    LoopId loop;
};

} // namespace engine
