// The shipped sound bank measured as a listener would hear it: every cue at
// the loudness its content states, ending in a release, loops without a seam,
// and the plan's order (rewards loudest, beds well under the effects).
#include "engine/audio/SoundCue.h"
#include "engine/audio/SoundMeasure.h"
#include "engine/audio/Synth.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

constexpr int Rate = 48000;

struct Measured {
    engine::SoundCue cue;
    std::vector<float> samples;
    double loudness;
};

const std::vector<Measured>& Bank() {
    static const std::vector<Measured> bank = [] {
        RegisterGameTypes();
        engine::World world;
        std::vector<Measured> out;
        for (const engine::SoundBank* b : world.content().AssetsOfType<engine::SoundBank>()) {
            for (const engine::SoundCue& cue : b->cues) {
                auto samples = engine::Synthesize(cue, Rate);
                const double loudness = engine::CueLoudness(samples, Rate, cue.loop);
                out.push_back({cue, std::move(samples), loudness});
            }
        }
        return out;
    }();
    return bank;
}

TEST(SoundBank, EveryCueMeasuresTheLoudnessItStatesAndEndsInARelease) {
    ASSERT_GT(Bank().size(), 20u);
    for (const Measured& m : Bank()) {
        EXPECT_NEAR(m.loudness, m.cue.loudness, 2.0) << m.cue.name;
        if (!m.cue.loop) {
            EXPECT_LE(engine::EndingDrop(m.samples, Rate, 0.01), -24.0) << m.cue.name << ": chopped";
        }
    }
}

TEST(SoundBank, LoopBedsHoldTheirLevelAndToneAcrossTheWrap) {
    for (const Measured& m : Bank()) {
        const engine::SoundCue& cue = m.cue;
        // Beds only: a loop of sparse events (birds) has nothing to hold.
        const bool bed = cue.loop && std::any_of(cue.layers.begin(), cue.layers.end(), [&](const auto& l) {
                             return l.gain > 0 && l.repeat == 1 && l.delay == 0 &&
                                    l.length >= engine::CueLength(cue) - 0.001;
                         });
        if (!bed) {
            continue;
        }
        const engine::SeamReport seam = engine::MeasureSeam(m.samples, Rate);
        EXPECT_LE(seam.wrap, seam.inside + 2.5) << cue.name;
        EXPECT_LE(seam.brightWrap, seam.brightInside + 2.5) << cue.name;
    }
}

TEST(SoundBank, TheLevelsKeepThePlansOrder) {
    std::map<std::string, double> level;
    std::vector<double> effects;
    double loudestBed = -200;
    for (const Measured& m : Bank()) {
        level[m.cue.name] = m.loudness;
        if (m.cue.bus == engine::SoundBus::Ambience) {
            loudestBed = std::max(loudestBed, m.loudness);
        } else if (!m.cue.loop) {
            effects.push_back(m.loudness);
        }
    }
    std::sort(effects.begin(), effects.end());
    const double median = effects[effects.size() / 2];
    // The reward is the loudest thing the game says.
    for (const auto& [name, loudness] : level) {
        EXPECT_LE(loudness, level.at("reward.claim")) << name;
    }
    // Beds sit well under the effects, and no effect is lost under them.
    EXPECT_LE(loudestBed, median - 12);
    EXPECT_GE(effects.front(), loudestBed + 8);
    // Wind, water and birds each have their own place.
    EXPECT_GE(level.at("ambient.wind") - level.at("ambient.birds"), 2.0);
    // Neither the button nor the payment ticks falls far behind the median one-shot.
    EXPECT_GE(level.at("button"), median - 5);
    EXPECT_GE(level.at("pay.tick"), median - 5);
    EXPECT_NEAR(level.at("chop.stone"), level.at("chop.wood"), 1.0);
}

} // namespace
