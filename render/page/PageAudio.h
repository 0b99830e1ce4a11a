#pragma once
// The page's sound: no device thread pulls here; the page asks for each block
// on its main thread and posts it to an AudioWorklet.
#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <memory>

namespace render {

// Where the page's blocks are mixed: owned by the page platform, outliving
// the device the audio service holds, which only points at it.
struct PageAudioSink {
    engine::Mixer* mixer = nullptr;
    int rate = 0;
    // Writes frames * 2 interleaved floats: the mix (which fades itself out
    // while the game is paused in the background), or silence before the sound starts.
    void Render(float* stereo, size_t frames) const;
};

class PageAudioDevice : public engine::AudioDevice {
public:
    PageAudioDevice(PageAudioSink& sink, int rate);
    ~PageAudioDevice() override;
    int Open(std::string& whyNot) override;
    void Start(engine::Mixer& mixer) override;
    std::string Describe() const override;

private:
    PageAudioSink& sink;
    int rate;
};

} // namespace render
