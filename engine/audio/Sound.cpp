#include "engine/audio/Sound.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace engine {

VoiceId PlaySound(std::string_view cue, float volume) {
    World* world = World::TryCurrent();
    return world != nullptr ? world->GetService<AudioService>().Play(cue, volume) : VoiceId{};
}

VoiceId PlaySoundAt(std::string_view cue, Vec3 position, float volume) {
    World* world = World::TryCurrent();
    return world != nullptr ? world->GetService<AudioService>().PlayAt(cue, position, volume) : VoiceId{};
}

void StopSound(VoiceId& id) {
    if (World* world = World::TryCurrent(); world != nullptr && id) {
        world->GetService<AudioService>().StopVoice(id);
    }
    // Cleared in the caller's variable, so a second stop does nothing.
    id = {};
}

LoopId StartLoopSound(std::string_view cue) {
    World* world = World::TryCurrent();
    return world != nullptr ? world->GetService<AudioService>().StartLoop(cue, std::nullopt) : LoopId{};
}

void StopLoopSound(LoopId& id) {
    if (World* world = World::TryCurrent(); world != nullptr && id) {
        world->GetService<AudioService>().StopLoop(id);
    }
    id = {};
}

void DuckSound(std::string_view holder, bool on) {
    if (World* world = World::TryCurrent()) {
        world->GetService<AudioService>().SetDucked(holder, on);
    }
}

void DuckSoundFor(std::string_view holder, float seconds) {
    if (World* world = World::TryCurrent()) {
        world->GetService<AudioService>().DuckFor(holder, seconds);
    }
}

} // namespace engine
