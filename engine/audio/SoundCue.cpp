#include "engine/audio/SoundCue.h"

#include <algorithm>

namespace engine {

double CueLength(const SoundCue& cue) {
    double length = 0;
    for (const SoundLayer& l : cue.layers) {
        const double last = l.delay + (l.repeat - 1) * double(l.interval + l.intervalJitter) + l.length;
        length = std::max(length, last);
    }
    return length;
}

const SoundCue* SoundBank::Find(std::string_view name) const {
    for (const SoundCue& cue : cues) {
        if (cue.name == name) {
            return &cue;
        }
    }
    return nullptr;
}

} // namespace engine
