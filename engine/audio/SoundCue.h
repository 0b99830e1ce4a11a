#pragma once
// A named sound made at start-up from a few synthesis layers, and the content
// asset that lists every cue of the game (content/assets/sounds.json).
#include "engine/core/Asset.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SoundSource { Noise, Tone, Pluck };
enum class SoundFilter { None, LowPass, BandPass, HighPass };

// One voice of a cue: a source shaped by a filter and an envelope, placed at
// delay seconds into the cue, optionally repeated.
struct SoundLayer {
    SoundSource source = SoundSource::Tone;
    float gain = 1;
    float delay = 0; // seconds into the cue
    float length = 0.2f;
    float attack = 0.005f;
    float decay = 0.1f; // time constant of the exponential fall; 0 holds the level
    // Tone and pluck: pitch in Hz, swept exponentially to freqEnd (0: no sweep).
    float freq = 440;
    float freqEnd = 0;
    // Tone: frequency modulation by a sine at freq * fmRatio, depth fmIndex
    // (0: a pure sine); the depth falls with the envelope, as in a struck bell.
    float fmRatio = 1;
    float fmIndex = 0;
    // Pluck: 0 keeps the string bright, 1 dulls it at once.
    float damping = 0.5f;
    // Filter with a cutoff in Hz swept to cutoffEnd (0: no sweep), resonance 0..1.
    SoundFilter filter = SoundFilter::None;
    float cutoff = 1000;
    float cutoffEnd = 0;
    float resonance = 0;
    // A slow random wobble of level and cutoff (wind gusts, water burble).
    float wobbleRate = 0;  // changes per second; 0: none
    float wobbleDepth = 0; // 0..1
    // Repeats of the layer, interval seconds apart, each varied a little.
    int repeat = 1;
    float interval = 0.1f;
    float intervalJitter = 0;
    float pitchJitter = 0; // semitones, per repeat

    template <class F> static void Fields(F& f) {
        f("source", &SoundLayer::source);
        f("gain", &SoundLayer::gain);
        f("delay", &SoundLayer::delay);
        f("length", &SoundLayer::length);
        f("attack", &SoundLayer::attack);
        f("decay", &SoundLayer::decay);
        f("freq", &SoundLayer::freq);
        f("freqEnd", &SoundLayer::freqEnd);
        f("fmRatio", &SoundLayer::fmRatio);
        f("fmIndex", &SoundLayer::fmIndex);
        f("damping", &SoundLayer::damping);
        f("filter", &SoundLayer::filter);
        f("cutoff", &SoundLayer::cutoff);
        f("cutoffEnd", &SoundLayer::cutoffEnd);
        f("resonance", &SoundLayer::resonance);
        f("wobbleRate", &SoundLayer::wobbleRate);
        f("wobbleDepth", &SoundLayer::wobbleDepth);
        f("repeat", &SoundLayer::repeat);
        f("interval", &SoundLayer::interval);
        f("intervalJitter", &SoundLayer::intervalJitter);
        f("pitchJitter", &SoundLayer::pitchJitter);
    }
};

struct SoundCue {
    std::string name;
    float volume = 0.5f; // peak level of the cue, 0..1
    // Loops play until stopped (ambient beds); their end blends into their start.
    bool loop = false;
    // Each play is detuned by up to this many semitones, so repeats do not drone.
    float pitchJitter = 0;
    // A play within streakWindow seconds of the last one of this cue rises by
    // streakStep semitones, up to streakMax steps (a quick run of coins).
    float streakWindow = 0;
    float streakStep = 0;
    int streakMax = 0;
    // A cue played at a place fades out between near and far metres from the listener.
    float near = 6;
    float far = 40;
    // At most this many voices of the cue at once (0: only the mixer's cap).
    int maxVoices = 0;
    std::vector<SoundLayer> layers;

    template <class F> static void Fields(F& f) {
        f("name", &SoundCue::name);
        f("volume", &SoundCue::volume);
        f("loop", &SoundCue::loop);
        f("pitchJitter", &SoundCue::pitchJitter);
        f("streakWindow", &SoundCue::streakWindow);
        f("streakStep", &SoundCue::streakStep);
        f("streakMax", &SoundCue::streakMax);
        f("near", &SoundCue::near);
        f("far", &SoundCue::far);
        f("maxVoices", &SoundCue::maxVoices);
        f("layers", &SoundCue::layers);
    }
};

// Seconds from the start of the cue to the end of its last layer.
double CueLength(const SoundCue& cue);

class SoundBank : public Asset {
public:
    // Voices of one-shot cues that may sound at once; loops have their own.
    int voiceCap = 12;
    // Played by every button press.
    std::string buttonCue;
    std::vector<SoundCue> cues;

    // Null when the bank has no cue of this name.
    const SoundCue* Find(std::string_view name) const;

    template <class F> static void Fields(F& f) {
        f("voiceCap", &SoundBank::voiceCap);
        f("buttonCue", &SoundBank::buttonCue);
        f("cues", &SoundBank::cues);
    }
};

} // namespace engine
