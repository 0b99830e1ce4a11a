#include "engine/audio/AudioTypes.h"

#include "engine/audio/AmbientSound.h"
#include "engine/audio/SoundCueCodec.h"
#include "engine/core/TypeRegistry.h"

#include <set>
#include <sstream>
#include <string>

namespace engine {

namespace audio_detail {
namespace {

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void Range(ReadContext& ctx, const char* key, double value, double lo, double hi) {
    if (!(value >= lo && value <= hi)) {
        ReadContext::Step step(ctx, key);
        ctx.Fail("must be between " + Number(lo) + " and " + Number(hi) + ", is " + Number(value));
    }
}

// A frequency that may be left at 0 ("no sweep").
void OptionalHz(ReadContext& ctx, const char* key, double value) {
    if (value != 0) {
        Range(ctx, key, value, 20, 20000);
    }
}

} // namespace

void CheckLayer(const SoundLayer& l, ReadContext& ctx) {
    Range(ctx, "gain", l.gain, 0, 4);
    Range(ctx, "delay", l.delay, 0, 10);
    Range(ctx, "length", l.length, 0.005, 10);
    Range(ctx, "attack", l.attack, 0, l.length);
    Range(ctx, "decay", l.decay, 0, 60);
    Range(ctx, "freq", l.freq, 20, 20000);
    OptionalHz(ctx, "freqEnd", l.freqEnd);
    Range(ctx, "fmRatio", l.fmRatio, 0, 16);
    Range(ctx, "fmIndex", l.fmIndex, 0, 50);
    Range(ctx, "damping", l.damping, 0, 1);
    Range(ctx, "cutoff", l.cutoff, 20, 20000);
    OptionalHz(ctx, "cutoffEnd", l.cutoffEnd);
    Range(ctx, "resonance", l.resonance, 0, 0.95);
    Range(ctx, "wobbleRate", l.wobbleRate, 0, 50);
    Range(ctx, "wobbleDepth", l.wobbleDepth, 0, 1);
    Range(ctx, "repeat", l.repeat, 1, 64);
    Range(ctx, "interval", l.interval, 0, 10);
    Range(ctx, "intervalJitter", l.intervalJitter, 0, l.interval);
    Range(ctx, "pitchJitter", l.pitchJitter, 0, 12);
}

void CheckCue(const SoundCue& c, ReadContext& ctx) {
    if (c.name.empty()) {
        ReadContext::Step step(ctx, "name");
        ctx.Fail("a cue needs a name");
    }
    Range(ctx, "volume", c.volume, 0, 1);
    Range(ctx, "pitchJitter", c.pitchJitter, 0, 12);
    Range(ctx, "streakWindow", c.streakWindow, 0, 10);
    Range(ctx, "streakStep", c.streakStep, 0, 12);
    Range(ctx, "streakMax", c.streakMax, 0, 48);
    Range(ctx, "near", c.near, 0, 1000);
    Range(ctx, "far", c.far, c.near + 0.001, 1000);
    Range(ctx, "maxVoices", c.maxVoices, 0, 64);
    if (c.layers.empty()) {
        ReadContext::Step step(ctx, "layers");
        ctx.Fail("a cue needs at least one layer");
    }
    const double length = CueLength(c);
    if (length > 20) {
        ReadContext::Step step(ctx, "layers");
        ctx.Fail("the cue lasts " + Number(length) + " s; at most 20 s");
    }
    if (c.loop && length < 0.5) {
        ReadContext::Step step(ctx, "loop");
        ctx.Fail("a loop must last at least 0.5 s");
    }
}

void CheckCueList(const std::vector<SoundCue>& cues, ReadContext& ctx) {
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < cues.size(); ++i) {
        if (!names.insert(cues[i].name).second) {
            ReadContext::Step item(ctx, i);
            ReadContext::Step step(ctx, "name");
            ctx.Fail("duplicate cue \"" + cues[i].name + "\"");
        }
    }
}

} // namespace audio_detail

void RegisterAudioTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAsset<SoundBank>("SoundBank");
    r.RegisterComponent<AmbientSound>("AmbientSound");
}

} // namespace engine
