#include "engine/audio/SoundCue.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace engine {
namespace {

std::string Seconds(double value) {
    std::ostringstream text;
    text << value << " s";
    return text.str();
}

} // namespace

double CueLength(const SoundCue& cue) {
    double length = 0;
    for (const SoundLayer& l : cue.layers) {
        // Takes every gap at its longest: delay 0.1, 3 repeats, interval 0.2, jitter 0.05 and
        // length 0.3 give 0.1 + 2 * 0.25 + 0.3 = 0.9 s. Silent layers count too.
        const double last = l.delay + (l.repeat - 1) * double(l.interval + l.intervalJitter) + l.length;
        length = std::max(length, last);
    }
    return length;
}

void CueListCheck::operator()(const std::vector<SoundCue>& cues, ReadContext& ctx) const {
    std::set<std::string, std::less<>> names;
    for (size_t i = 0; i < cues.size(); ++i) {
        const SoundCue& cue = cues[i];
        ReadContext::Step item(ctx, i);
        if (!names.insert(cue.name).second) {
            ReadContext::Step step(ctx, "name");
            ctx.Fail("a second cue named \"" + cue.name + "\"");
        }
        if (cue.far <= cue.near) {
            ReadContext::Step step(ctx, "far");
            ctx.Fail("must be beyond near");
        }
        for (size_t k = 0; k < cue.layers.size(); ++k) {
            const SoundLayer& layer = cue.layers[k];
            ReadContext::Step layers(ctx, "layers");
            ReadContext::Step at(ctx, k);
            if (layer.attack > layer.length) {
                ReadContext::Step step(ctx, "attack");
                ctx.Fail("must not be longer than the layer (" + Seconds(layer.length) + ")");
            }
            if (layer.intervalJitter > layer.interval) {
                ReadContext::Step step(ctx, "intervalJitter");
                ctx.Fail("must not exceed the interval");
            }
            for (size_t n = 0; n < layer.notes.size(); ++n) {
                if (!(std::abs(layer.notes[n]) <= 48)) {
                    ReadContext::Step notes(ctx, "notes");
                    ReadContext::Step step(ctx, n);
                    ctx.Fail("a note is at most 48 semitones from the layer's pitch");
                }
            }
        }
        const double length = CueLength(cue);
        if (length > 20) {
            ReadContext::Step step(ctx, "layers");
            ctx.Fail("the cue lasts " + Seconds(length) + "; at most 20 s");
        }
        if (cue.loop && length < 0.5) {
            ReadContext::Step step(ctx, "loop");
            ctx.Fail("a loop must last at least 0.5 s, this one " + Seconds(length));
        }
    }
}

} // namespace engine
