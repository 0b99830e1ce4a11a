#pragma once
// Playing a cue from game code, as lightly as a haptic pulse: nothing happens
// when there is no world. Cues are named in content/assets/sounds.json.
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace engine {

// One started sound, to stop it early; it answers nothing once the sound is over.
struct VoiceId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

struct LoopId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// At the listener: interface sounds and the player's own actions.
VoiceId PlaySound(std::string_view cue, float volume = 1);
// At a place in the world: fainter and panned by where it is from the listener.
VoiceId PlaySoundAt(std::string_view cue, Vec3 position, float volume = 1);
// Fades the sound out now (a ring left before it is full); the id is cleared.
void StopSound(VoiceId& id);
// A looping cue at the listener until stopped (a ride); stopping an empty id does nothing.
LoopId StartLoopSound(std::string_view cue);
void StopLoopSound(LoopId& id);
// The world's sounds dip under the interface's while a holder keeps them down, or for a while.
void DuckSound(std::string_view holder, bool on);
void DuckSoundFor(std::string_view holder, float seconds);

} // namespace engine
