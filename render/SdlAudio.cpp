#include "render/SdlAudio.h"

#include "engine/audio/Mixer.h"

#include <SDL.h>

namespace render {

void SdlAudioDevice::Pull(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const size_t frameCount = static_cast<size_t>(bytes) / (2 * sizeof(float));
    if (engine::Mixer* mixer = self->mixer.load(std::memory_order_acquire)) {
        mixer->Render(reinterpret_cast<float*>(stream), frameCount);
    } else {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for a running callback to return
    }
    if (ownsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioDevice::Open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return 0;
    }
    ownsSubsystem = true;
    // Opening the default device of a driver that lists none fails anyway, and
    // ALSA would first write its own complaints to the terminal.
    if (SDL_GetNumAudioDevices(0) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        whyNot =
            std::string("the ") + (driver != nullptr ? driver : "audio") + " driver lists no output device";
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 10 ms a buffer: quick to answer a tap, cheap to fill.
    want.samples = 512;
    want.callback = &SdlAudioDevice::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        whyNot = SDL_GetError();
        return 0;
    }
    rate = have.freq;
    channels = have.channels;
    frames = have.samples;
    return rate;
}

void SdlAudioDevice::Start(engine::Mixer& target) {
    mixer.store(&target, std::memory_order_release);
    SDL_PauseAudioDevice(device, 0);
}

bool SdlAudioDevice::Lost() const {
    // SDL stops an opened device that is disconnected.
    return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

std::string SdlAudioDevice::Describe() const {
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string(driver != nullptr ? driver : "?") + " driver, " + std::to_string(rate) + " Hz, " +
           std::to_string(channels) + " channels, " + std::to_string(frames) + " frames a buffer";
}

} // namespace render
