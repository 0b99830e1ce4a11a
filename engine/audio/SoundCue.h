#pragma once
// A named sound made at start-up from a few synthesis layers, and the content
// asset that lists every cue of the game (content/assets/sounds.json).
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class SoundSource { Noise, Tone, Pluck };
enum class SoundFilter { None, LowPass, BandPass, HighPass };
// The mixer's groups, each with its own volume under the master.
enum class SoundBus { Effects, Ambience, Interface, Music };
constexpr int SoundBusCount = 4;

template <class E> struct EnumNames;
template <> struct EnumNames<SoundSource> {
    static constexpr std::pair<SoundSource, const char*> values[] = {
        {SoundSource::Noise, "Noise"}, {SoundSource::Tone, "Tone"}, {SoundSource::Pluck, "Pluck"}};
};
template <> struct EnumNames<SoundFilter> {
    static constexpr std::pair<SoundFilter, const char*> values[] = {{SoundFilter::None, "None"},
                                                                     {SoundFilter::LowPass, "LowPass"},
                                                                     {SoundFilter::BandPass, "BandPass"},
                                                                     {SoundFilter::HighPass, "HighPass"}};
};
template <> struct EnumNames<SoundBus> {
    static constexpr std::pair<SoundBus, const char*> values[] = {{SoundBus::Effects, "Effects"},
                                                                  {SoundBus::Ambience, "Ambience"},
                                                                  {SoundBus::Interface, "Interface"},
                                                                  {SoundBus::Music, "Music"}};
};

// A frequency in the range of hearing, or 0 for "none" (no sweep).
struct OffOrHearable {
    void operator()(float value, ReadContext& ctx) const {
        if (value != 0) {
            Range<float>{20, 20000}(value, ctx);
        }
    }
};

// One voice of a cue: a source shaped by a filter and an envelope, placed at
// delay seconds into the cue, optionally repeated.
struct SoundLayer {
    SoundSource source = SoundSource::Tone;
    float gain = 1;
    float delay = 0; // seconds into the cue
    float length = 0.2f;
    float attack = 0.005f;
    float decay = 0.1f;    // time constant of the exponential fall; 0 holds the level
    float release = 0.02f; // the last seconds fall smoothly to silence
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
    // Semitones added to the pitch of each repeat in turn (a tune; empty: none).
    std::vector<float> notes;

    template <class F> static void Fields(F& f) {
        f("source", &SoundLayer::source);
        f("gain", &SoundLayer::gain, Range<float>{0, 4});
        f("delay", &SoundLayer::delay, Range<float>{0, 10});
        f("length", &SoundLayer::length, Range<float>{0.005f, 20});
        f("attack", &SoundLayer::attack, Range<float>{0, 10});
        f("decay", &SoundLayer::decay, Range<float>{0, 60});
        f("release", &SoundLayer::release, Range<float>{0.001f, 10});
        f("freq", &SoundLayer::freq, Range<float>{20, 20000});
        f("freqEnd", &SoundLayer::freqEnd, OffOrHearable{});
        f("fmRatio", &SoundLayer::fmRatio, Range<float>{0, 16});
        f("fmIndex", &SoundLayer::fmIndex, Range<float>{0, 50});
        f("damping", &SoundLayer::damping, Range<float>{0, 1});
        f("filter", &SoundLayer::filter);
        f("cutoff", &SoundLayer::cutoff, Range<float>{20, 20000});
        f("cutoffEnd", &SoundLayer::cutoffEnd, OffOrHearable{});
        f("resonance", &SoundLayer::resonance, Range<float>{0, 0.95f});
        f("wobbleRate", &SoundLayer::wobbleRate, Range<float>{0, 50});
        f("wobbleDepth", &SoundLayer::wobbleDepth, Range<float>{0, 1});
        f("repeat", &SoundLayer::repeat, Range<int>{1, 64});
        f("interval", &SoundLayer::interval, Range<float>{0, 10});
        f("intervalJitter", &SoundLayer::intervalJitter, Range<float>{0, 10});
        f("pitchJitter", &SoundLayer::pitchJitter, Range<float>{0, 12});
        f("notes", &SoundLayer::notes);
    }
};

struct SoundCue {
    std::string name;
    // How loud the cue is at full volume, in LUFS: a loop's integrated
    // loudness, a one-shot's loudest 400 ms. The bank's plan of levels.
    float loudness = -23;
    SoundBus bus = SoundBus::Effects;
    // Loops play until stopped (ambient beds); their last `blend` seconds are
    // crossfaded into their start.
    bool loop = false;
    float blend = 0.25f;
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
        f("name", &SoundCue::name, NonEmpty{});
        f("loudness", &SoundCue::loudness, Range<float>{-60, 0});
        f("bus", &SoundCue::bus);
        f("loop", &SoundCue::loop);
        f("blend", &SoundCue::blend, Range<float>{0.01f, 5});
        f("pitchJitter", &SoundCue::pitchJitter, Range<float>{0, 12});
        f("streakWindow", &SoundCue::streakWindow, Range<float>{0, 10});
        f("streakStep", &SoundCue::streakStep, Range<float>{0, 12});
        f("streakMax", &SoundCue::streakMax, Range<int>{0, 48});
        f("near", &SoundCue::near, Range<float>{0, 1000});
        f("far", &SoundCue::far, Range<float>{0.001f, 1000});
        f("maxVoices", &SoundCue::maxVoices, Range<int>{0, 64});
        f("layers", &SoundCue::layers, NonEmpty{});
    }
};

// What one field cannot see: a layer's attack within its length, a cue's far
// beyond its near, loops and lengths that fit, and no two cues of one name.
struct CueListCheck {
    void operator()(const std::vector<SoundCue>& cues, ReadContext& ctx) const;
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

    template <class F> static void Fields(F& f) {
        f("voiceCap", &SoundBank::voiceCap, Range<int>{1, 64});
        f("buttonCue", &SoundBank::buttonCue);
        f("cues", &SoundBank::cues, CueListCheck{});
    }
};

} // namespace engine
