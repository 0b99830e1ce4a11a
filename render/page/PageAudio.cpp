#include "render/page/PageAudio.h"

#include "engine/audio/Mixer.h"

#include <algorithm>

namespace render {

void PageAudioSink::Render(float* stereo, size_t frames) const {
    if (mixer != nullptr) {
        mixer->Render(stereo, frames);
    } else {
        std::fill_n(stereo, frames * 2, 0.0f);
    }
}

PageAudioDevice::PageAudioDevice(PageAudioSink& s, int sampleRate) : sink(s), rate(sampleRate) {}

PageAudioDevice::~PageAudioDevice() {
    sink.mixer = nullptr;
}

int PageAudioDevice::Open(std::string& whyNot) {
    if (rate < 8000 || rate > 384000) {
        whyNot = "the page's audio context runs at " + std::to_string(rate) + " Hz";
        return 0;
    }
    sink.rate = rate;
    return rate;
}

void PageAudioDevice::Start(engine::Mixer& mixer) {
    sink.mixer = &mixer;
}

std::string PageAudioDevice::Describe() const {
    return "the page's audio worklet, " + std::to_string(rate) + " Hz, 2 channels, blocks rendered on demand";
}

} // namespace render
