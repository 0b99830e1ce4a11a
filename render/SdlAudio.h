#pragma once
// The desktop's sound card through SDL: SDL's audio thread pulls mixed frames
// from the engine's mixer.
#include "engine/audio/AudioDevice.h"

#include <atomic>
#include <cstdint>

namespace render {

class SdlAudioDevice : public engine::AudioDevice {
public:
    ~SdlAudioDevice() override;
    int Open(std::string& whyNot) override;
    void Start(engine::Mixer& mixer) override;
    std::string Describe() const override;
    bool Lost() const override;

private:
    static void Pull(void* user, unsigned char* stream, int bytes);

    std::atomic<engine::Mixer*> mixer{nullptr};
    uint32_t device = 0;
    int rate = 0;
    int channels = 0;
    int frames = 0;
    bool ownsSubsystem = false;
};

} // namespace render
