/*
 * Checks sound from the choice of what may play down to the rendered samples. The service tests
 * load one small bank, ask for sounds and then tick the world, because a requested sound is
 * decided on in the next frame; the service's running record tells what was started, dropped,
 * stolen or muted. Further tests feed broken banks to the content loader and compare the reported
 * place and reason. The last two use the synthesizer and the mixer directly, without a world, and
 * measure the samples they produce.
 */
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/Synth.h"
#include "engine/core/Content.h"
#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The default of 0.3 s is too short for a looping cue, which must last at least 0.5 s; the looping
// bed therefore asks for 1 s.
json Tone(float length = 0.3f) {
    return {{"source", "Tone"}, {"freq", 440}, {"length", length}, {"decay", 0.1}};
}

// The bank allows four voices in all, few enough for a short burst to reach the limit. Only "tick"
// also sets a limit of its own, and only "far" sets distances.
json Bank() {
    return {{"type", "SoundBank"},
            {"id", "Sounds"},
            {"voiceCap", 4},
            {"cues",
             {{{"name", "coin"}, {"layers", {Tone()}}},
              {{"name", "tick"}, {"maxVoices", 2}, {"layers", {Tone()}}},
              {{"name", "far"}, {"near", 2}, {"far", 10}, {"layers", {Tone()}}},
              {{"name", "bed"}, {"loop", true}, {"layers", {Tone(1.0f)}}}}}};
}

class AudioTest : public ::testing::Test {
protected:
    // The world and the service reference already exist here; the types still have to be
    // registered before the bank can be added.
    void SetUp() override {
        engine::RegisterAudioTypes();
        world.content().AddAsset(Bank(), "sounds.json");
    }
    void Frame() { world.Tick(1.0f / 60); }
    // Gives the total number of starts so far, not the voices sounding now. A cue that has never
    // started has no entry in the record and counts as 0.
    int Played(const std::string& cue) const {
        const auto& played = audio.Record().played;
        auto it = played.find(cue);
        return it != played.end() ? it->second : 0;
    }

    engine::World world;
    engine::AudioService& audio = world.GetService<engine::AudioService>();
};

TEST_F(AudioTest, ABurstStartsAtMostTheCapAndLaterPlaysStealTheOldest) {
    for (int i = 0; i < 20; ++i) {
        audio.Play("coin");
    }
    Frame();
    EXPECT_EQ(Played("coin"), 4);
    // Of 20 requests in one frame 4 get a voice and 16 are dropped. Nothing is stolen, since the
    // voices in use were all started in this same frame.
    EXPECT_EQ(audio.Record().dropped, 16);
    EXPECT_EQ(audio.Record().stolen, 0);
    EXPECT_EQ(audio.ActiveVoices(), 4);

    audio.Play("coin");
    Frame();
    EXPECT_EQ(Played("coin"), 5);
    // A frame later the four voices are old enough to be taken over, so the fifth start replaces
    // one and the number of active voices stays at 4.
    EXPECT_EQ(audio.Record().stolen, 1);
    EXPECT_EQ(audio.ActiveVoices(), 4);

    // A cue with its own limit takes over its own oldest voice, but never one started this frame.
    for (int i = 0; i < 3; ++i) {
        audio.Play("tick");
    }
    Frame();
    EXPECT_EQ(Played("tick"), 2);
    // The two running ticks now date from an earlier frame, so this request starts and the total
    // goes from 2 to 3.
    audio.Play("tick");
    Frame();
    EXPECT_EQ(Played("tick"), 3);
}

TEST_F(AudioTest, WorldSoundsFadeWithDistanceAndUnknownCuesAreCountedOnce) {
    audio.PlayAt("far", {0, 0, 5});
    // The cue reaches 10 units: the sound at 5 is played, while the one at 50 is counted as
    // inaudible and never gets a start.
    audio.PlayAt("far", {0, 0, 50});
    audio.Play("no such cue");
    audio.Play("no such cue");
    Frame();
    EXPECT_EQ(Played("far"), 1);
    EXPECT_EQ(audio.Record().inaudible, 1);
    // Each request for a missing cue adds to the count, so two calls make 2.
    EXPECT_EQ(audio.Record().unknown, 2);
}

TEST_F(AudioTest, MutingSilencesEverythingAtOnceAndLoopsReturnOnUnmute) {
    const engine::LoopId bed = audio.StartLoop("bed", std::nullopt);
    Frame();
    EXPECT_EQ(Played("bed"), 1);

    audio.SetSoundOn(false);
    audio.Play("coin");
    Frame();
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_EQ(Played("coin"), 0);
    // Only the coin is counted. The bed, silenced while running, is not a refused request.
    EXPECT_EQ(audio.Record().muted, 1);

    audio.SetSoundOn(true);
    Frame();
    EXPECT_EQ(Played("bed"), 2); // the bed starts again

    audio.SetForcedMute(true); // --mute wins over the switch
    EXPECT_TRUE(audio.IsMuted());
    // Stopping the loop while muted must also cancel its return, so lifting the mute leaves the
    // number of starts at 2.
    audio.StopLoop(bed);
    audio.SetForcedMute(false);
    Frame();
    EXPECT_EQ(Played("bed"), 2);
}

TEST_F(AudioTest, AStoppedSoundNeverStartsOrFreesItsVoice) {
    engine::VoiceId early = audio.Play("coin");
    // The request is withdrawn before the frame that would have started it, so only the second
    // coin is ever played.
    audio.StopVoice(early);
    const engine::VoiceId late = audio.Play("coin");
    Frame();
    EXPECT_EQ(Played("coin"), 1);
    EXPECT_EQ(audio.ActiveVoices(), 1);
    // A voice that is already running is given up at once, with no further frame needed.
    audio.StopVoice(late);
    EXPECT_EQ(audio.ActiveVoices(), 0);
}

TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAfterOneLogLine) {
    // Opening returns 0 and gives a reason, which is how a device reports that it can't be used.
    // Starting it after that fails the test.
    struct Missing : engine::AudioDevice {
        int Open(std::string& whyNot) override {
            whyNot = "no card";
            return 0;
        }
        void Start(engine::Mixer&) override { ADD_FAILURE() << "started without a device"; }
        std::string Describe() const override { return "missing"; }
    };
    engine::LogCapture log;
    EXPECT_FALSE(audio.AttachDevice(std::make_unique<Missing>()));
    audio.Play("coin");
    Frame();
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(Played("coin"), 1); // still decided and recorded
    // An assertion that ends the test is needed here, because the next line reads the first log
    // entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("no sound device (no card)"), std::string::npos);
}

TEST_F(AudioTest, ABadCueIsRefusedWithItsPlaceAndReason) {
    struct Case {
        json cue;
        std::string pointer;
        std::string reason;
    };
    // Each case breaks one rule and gives the JSON pointer of the field to be blamed with a part
    // of the expected reason. Where two fields conflict the pointer names one of them: near 9 with
    // far 3 is reported at far.
    const std::vector<Case> cases = {
        {{{"name", "a"}, {"volume", 2}, {"layers", {Tone()}}}, "/cues/0/volume", "out of range: 0..1"},
        {{{"name", "a"}, {"layers", json::array()}}, "/cues/0/layers", "must not be empty"},
        {{{"name", "a"}, {"layers", {{{"source", "Tone"}, {"freq", 5}}}}},
         "/cues/0/layers/0/freq",
         "out of range: 20..20000"},
        {{{"name", "a"}, {"layers", {{{"source", "Buzz"}}}}}, "/cues/0/layers/0/source", "unknown value"},
        {{{"name", "a"}, {"loop", true}, {"layers", {Tone(0.2f)}}}, "/cues/0/loop", "at least 0.5 s"},
        {{{"name", "a"}, {"layers", {Tone()}}, {"pitch", 2}}, "/cues/0/pitch", "unknown field"},
        {{{"layers", {Tone()}}}, "/cues/0/name", "must not be empty"},
        {{{"name", "a"}, {"near", 9}, {"far", 3}, {"layers", {Tone()}}}, "/cues/0/far", "beyond near"},
        {{{"name", "a"}, {"layers", {{{"length", 0.1}, {"attack", 0.2}}}}},
         "/cues/0/layers/0/attack",
         "longer than the layer"},
    };
    for (const Case& c : cases) {
        // The case's index, taken from its address within the vector, gives each bank its own id:
        // Bad0, Bad1 and so on.
        json bank = {
            {"type", "SoundBank"}, {"id", "Bad" + std::to_string(&c - cases.data())}, {"cues", {c.cue}}};
        try {
            world.content().AddAsset(bank, "bad.json");
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "bad.json");
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
    }
    json twice = {{"type", "SoundBank"},
                  {"id", "Twice"},
                  {"cues", {{{"name", "a"}, {"layers", {Tone()}}}, {{"name", "a"}, {"layers", {Tone()}}}}}};
    try {
        world.content().AddAsset(twice, "bad.json");
        ADD_FAILURE() << "two cues of one name were accepted";
    } catch (const engine::ContentError& e) {
        // The second cue is blamed for the repeated name, not the first.
        EXPECT_EQ(e.pointer(), "/cues/1/name");
    }
}

TEST(Synth, PeaksAtTheCueVolumeAlwaysTheSameAndLoopsWithoutAJump) {
    engine::SoundCue cue;
    cue.name = "bed";
    cue.volume = 0.4f;
    cue.loop = true;
    engine::SoundLayer hum;
    hum.freq = 220;
    hum.length = 1;
    hum.decay = 0;
    engine::SoundLayer hiss;
    hiss.source = engine::SoundSource::Noise;
    hiss.filter = engine::SoundFilter::LowPass;
    hiss.cutoff = 300;
    hiss.length = 1;
    hiss.decay = 0;
    hiss.gain = 0.3f;
    cue.layers = {hum, hiss};
    const auto samples = engine::Synthesize(cue, 8000);
    ASSERT_FALSE(samples.empty());
    // One layer is noise, so equal results show that the noise too is repeatable from call to
    // call.
    EXPECT_EQ(samples, engine::Synthesize(cue, 8000));
    float peak = 0, steepest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        if (i > 0) {
            steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
        }
    }
    // The peak of the two layers mixed together matches the cue's volume, whatever their separate
    // gains add up to.
    EXPECT_NEAR(peak, 0.4f, 1e-5f);
    // A loop goes from the last sample straight to the first. That step may be at most 1.5 times
    // the steepest one inside the sound; if the steepest is 0.1, the seam may be 0.15.
    EXPECT_LE(std::abs(samples.front() - samples.back()), steepest * 1.5f);
}

TEST(MixerTest, ABurstStaysUnderFullScaleAndPanningMovesTheSound) {
    // Twelve voices of a full-scale square wave at once.
    std::vector<float> square(4000);
    for (size_t i = 0; i < square.size(); ++i) {
        // The sign flips every 20 samples, which makes a 200 Hz wave at 8000 samples a second,
        // lasting 0.5 s.
        square[i] = (i / 20) % 2 == 0 ? 1.0f : -1.0f;
    }
    engine::Mixer mixer({square}, 12, 8000);
    for (int slot = 0; slot < 12; ++slot) {
        mixer.Send({engine::VoiceCommand::Kind::Start, slot, 0, 1.0f, 0.0f, 1.0f, false});
    }
    // Output is interleaved stereo: 2000 frames take 4000 floats, left at even positions and right
    // at odd ones.
    std::vector<float> out(2 * 2000);
    mixer.Render(out.data(), 2000);
    float peak = 0;
    for (float s : out) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LE(peak, engine::Mixer::Ceiling + 1e-6f);
    // The lower bound keeps a mixer that is silent, or that turns the burst down too far, from
    // passing.
    EXPECT_GT(peak, 0.5f);

    // Hard left after the burst: the right channel goes quiet.
    engine::Mixer left({square}, 1, 8000);
    left.Send({engine::VoiceCommand::Kind::Start, 0, 0, 0.5f, -1.0f, 1.0f, false});
    left.Render(out.data(), 2000);
    float l = 0, r = 0;
    for (size_t i = 0; i < 2000; ++i) {
        l = std::max(l, std::abs(out[2 * i]));
        r = std::max(r, std::abs(out[2 * i + 1]));
    }
    EXPECT_GT(l, 0.4f);
    EXPECT_LT(r, 1e-3f);

    // A one-shot ends with its samples; the mixer then renders silence.
    left.Render(out.data(), 2000);
    // The sound has 4000 samples and the two renders before this one used 2000 each, so this one
    // starts past its end.
    left.Render(out.data(), 2000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::abs(s) < 1e-6f; }));
}

} // namespace
