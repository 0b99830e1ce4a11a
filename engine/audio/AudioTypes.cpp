#include "engine/audio/AudioTypes.h"

#include "engine/audio/AmbientSound.h"
#include "engine/audio/SoundCue.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAssets<SoundBank>();
    r.RegisterComponents<AmbientSound>();
}

} // namespace engine
