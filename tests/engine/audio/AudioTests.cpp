#include "engine/audio/AudioService.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/SoundMeasure.h"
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

json Steady() {
    return {{"source", "Tone"}, {"freq", 440}, {"length", 1.0}, {"decay", 0}};
}

json Bank() {
    return {{"type", "SoundBank"},
            {"id", "Sounds"},
            {"voiceCap", 4},
            {"cues",
             {{{"name", "coin"}, {"layers", {Tone()}}},
              {{"name", "tick"}, {"maxVoices", 2}, {"layers", {Tone()}}},
              {{"name", "far"}, {"near", 2}, {"far", 10}, {"layers", {Tone()}}},
              {{"name", "bed"}, {"loop", true}, {"layers", {Tone(1.0f)}}},
              {{"name", "hum"}, {"loop", true}, {"bus", "Ambience"}, {"layers", {Steady()}}},
              {{"name", "chime"}, {"loop", true}, {"bus", "Interface"}, {"layers", {Steady()}}}}}};
}

// A sound card pulled by hand on the test's thread, as the page pulls the mixer.
struct PulledDevice : engine::AudioDevice {
    int Open(std::string&) override { return 8000; }
    void Start(engine::Mixer& m) override { *mixer = &m; }
    std::string Describe() const override { return "pulled"; }
    engine::Mixer** mixer;
    explicit PulledDevice(engine::Mixer** to) : mixer(to) {}
};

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

TEST_F(AudioTest, BusesDipUnderWindowsAndEverythingFadesWhilePaused) {
    engine::Mixer* mixer = nullptr;
    ASSERT_TRUE(audio.AttachDevice(std::make_unique<PulledDevice>(&mixer)));
    ASSERT_NE(mixer, nullptr);
    // RMS of the next quarter second, after `settle` seconds of output.
    auto level = [&](double settle = 0.75) {
        std::vector<float> out(2 * 2000);
        for (int k = 0; k < int(settle * 4); ++k) {
            mixer->Render(out.data(), 2000);
        }
        mixer->Render(out.data(), 2000);
        double sum = 0;
        for (float x : out) {
            sum += double(x) * x;
        }
        return std::sqrt(sum / double(out.size()));
    };
    const engine::LoopId ambience = audio.StartLoop("hum", std::nullopt);
    Frame();
    const double full = level();
    ASSERT_GT(full, 0.01);

    audio.SetDucked("window", true);
    Frame();
    EXPECT_NEAR(level(), full * engine::AudioService::DuckGain, full * 0.05);
    audio.SetBusVolume(engine::SoundBus::Ambience, 0.5f); // the slider and the dip multiply
    Frame();
    EXPECT_NEAR(level(), full * 0.5 * engine::AudioService::DuckGain, full * 0.05);
    audio.SetBusVolume(engine::SoundBus::Ambience, 1);
    audio.SetDucked("window", false);
    audio.DuckFor("banner", 0.5f); // a timed dip lets go by itself
    Frame();
    EXPECT_LT(level(0.25), full * 0.5);
    world.time().unscaledTime += 0.6;
    Frame();
    EXPECT_NEAR(level(), full, full * 0.05);

    // The interface is never dipped: it is what is heard over the dip.
    audio.StopLoop(ambience);
    audio.StartLoop("chime", std::nullopt);
    audio.SetDucked("window", true);
    Frame();
    const double chime = level();
    EXPECT_GT(chime, full * 0.9);

    // Paused in the background: silence without another frame, and back on return.
    world.SetInBackground(true);
    EXPECT_LT(level(), 1e-4);
    world.SetInBackground(false);
    EXPECT_NEAR(level(), chime, chime * 0.05);
    // Set to keep playing, the background changes nothing.
    world.SetRunInBackground(true);
    world.SetInBackground(true);
    EXPECT_FALSE(world.paused());
    EXPECT_NEAR(level(), chime, chime * 0.05);
    audio.DetachDevice();
}

TEST_F(AudioTest, ALostDeviceIsReopenedAndTheBedsGoOnThere) {
    struct Losable : PulledDevice {
        using PulledDevice::PulledDevice;
        bool Lost() const override { return lost; }
        bool lost = false;
    };
    engine::Mixer* first = nullptr;
    auto device = std::make_unique<Losable>(&first);
    Losable& old = *device;
    ASSERT_TRUE(audio.AttachDevice(std::move(device)));
    audio.StartLoop("hum", std::nullopt);
    audio.SetBusVolume(engine::SoundBus::Ambience, 0.5f);
    Frame();
    EXPECT_FALSE(audio.DeviceLost());
    old.lost = true;
    EXPECT_TRUE(audio.DeviceLost());

    engine::Mixer* second = nullptr;
    ASSERT_TRUE(audio.ReopenDevice(std::make_unique<PulledDevice>(&second)));
    ASSERT_NE(second, nullptr);
    Frame();
    std::vector<float> out(2 * 4000);
    second->Render(out.data(), 4000);
    double sum = 0;
    for (float x : out) {
        sum += double(x) * x;
    }
    // The bed sounds on the new device at the volume it had, the mixer being new.
    const double rms = std::sqrt(sum / double(out.size()));
    EXPECT_GT(rms, 0.01);
    EXPECT_EQ(Played("hum"), 2);
    EXPECT_FLOAT_EQ(audio.BusVolume(engine::SoundBus::Ambience), 0.5f);
    audio.DetachDevice();
}

TEST_F(AudioTest, ABadCueIsRefusedWithItsPlaceAndReason) {
    struct Case {
        json cue;
        std::string pointer;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {{{"name", "a"}, {"loudness", 3}, {"layers", {Tone()}}}, "/cues/0/loudness", "out of range: -60..0"},
        {{{"name", "a"}, {"bus", "Radio"}, {"layers", {Tone()}}}, "/cues/0/bus", "unknown value"},
        {{{"name", "a"}, {"layers", {{{"repeat", 2}, {"notes", {0, 60}}}}}},
         "/cues/0/layers/0/notes/1",
         "at most 48 semitones"},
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
        EXPECT_EQ(e.pointer(), "/cues/1/name");
    }
}

std::vector<float> Sine(double freq, double amplitude, double seconds, int rate = 48000) {
    std::vector<float> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = float(amplitude * std::sin(2 * 3.141592653589793 * freq * double(i) / rate));
    }
    return out;
}

TEST(SoundMeasure, ReadsLoudnessAsAMeterDoes) {
    // A 1 kHz sine at -20 dBFS peak reads -23 LUFS (K-weighting is flat there
    // but for the +0.69 dB that makes full scale -3.01), whatever the rate.
    for (int rate : {44100, 48000}) {
        const auto tone = Sine(1000, 0.1, 3, rate);
        EXPECT_NEAR(engine::IntegratedLoudness({tone, 1, rate}), -23.0, 0.1) << rate;
        EXPECT_NEAR(engine::MaxMomentaryLoudness({tone, 1, rate}), -23.0, 0.1) << rate;
    }
    // Silence is gated out of the integrated figure; two channels add their power.
    auto gapped = Sine(1000, 0.1, 3);
    gapped.resize(gapped.size() * 3, 0.0f);
    EXPECT_NEAR(engine::IntegratedLoudness({gapped, 1, 48000}), -23.0, 0.3);
    std::vector<float> stereo;
    for (float x : Sine(1000, 0.1, 2)) {
        stereo.insert(stereo.end(), {x, x});
    }
    EXPECT_NEAR(engine::IntegratedLoudness({stereo, 2, 48000}), -20.0, 0.1);
    // Deep bass counts for less than the ear's middle.
    EXPECT_LT(engine::IntegratedLoudness({Sine(30, 0.1, 3), 1, 48000}), -25.0);
    // A 50 ms click is measured as the loudest 400 ms that hold it.
    EXPECT_NEAR(engine::CueLoudness(Sine(1000, 0.1, 0.05), 48000, false), -23.0 - 10 * std::log10(8.0), 0.2);
    EXPECT_EQ(engine::IntegratedLoudness({std::vector<float>(48000, 0.0f), 1, 48000}),
              engine::SilentLoudness);
}

TEST(SoundMeasure, EndingsAndSeams) {
    auto tone = Sine(440, 0.5, 1);
    EXPECT_GT(engine::EndingDrop(tone, 48000), -1.0); // chopped at full level
    for (size_t i = 0; i < 14400; ++i) {
        tone[tone.size() - 1 - i] *= float(i) / 14400; // a 300 ms fade
    }
    EXPECT_LT(engine::EndingDrop(tone, 48000), -24.0);

    // A steady loop does not move at its wrap; one whose head is 12 dB down does.
    const auto steady = Sine(500, 0.3, 4);
    const engine::SeamReport even = engine::MeasureSeam(steady, 48000);
    EXPECT_LT(even.wrap, 0.1);
    auto dropped = steady;
    for (size_t i = 0; i < 48000; ++i) {
        dropped[i] *= 0.25f;
    }
    const engine::SeamReport uneven = engine::MeasureSeam(dropped, 48000);
    EXPECT_GT(uneven.wrap, uneven.inside + 3);
}

engine::SoundLayer Layer(engine::SoundSource source, float length) {
    engine::SoundLayer l;
    l.source = source;
    l.length = length;
    l.decay = 0;
    return l;
}

TEST(Synth, ReachesItsLoudnessAlwaysTheSameAndLoopsWithoutAJump) {
    engine::SoundCue cue;
    cue.name = "bed";
    cue.loudness = -30;
    cue.loop = true;
    engine::SoundLayer hum = Layer(engine::SoundSource::Tone, 1.25f);
    hum.freq = 220;
    engine::SoundLayer hiss = Layer(engine::SoundSource::Noise, 1.25f);
    hiss.filter = engine::SoundFilter::LowPass;
    hiss.cutoff = 300;
    hiss.gain = 0.3f;
    hiss.wobbleRate = 3;
    hiss.wobbleDepth = 0.8f;
    cue.layers = {hum, hiss};
    const auto samples = engine::Synthesize(cue, 8000);
    ASSERT_EQ(samples.size(), 8000u); // one turn: the blend is folded into the head
    EXPECT_EQ(samples, engine::Synthesize(cue, 8000));
    EXPECT_NEAR(engine::CueLoudness(samples, 8000, true), -30, 0.1);
    float steepest = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), steepest * 1.5f);

    // A cue too quiet in itself to reach its loudness stops at the peak ceiling.
    engine::SoundCue faint;
    faint.name = "faint";
    faint.loudness = -1;
    faint.layers = {Layer(engine::SoundSource::Tone, 0.02f)};
    float peak = 0;
    for (float s : engine::Synthesize(faint, 8000)) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_NEAR(peak, engine::PeakCeiling, 1e-4);
}

TEST(Synth, ALoopsEventsAreLaidRoundItAndNoneFallsInTheBlend) {
    // Six clicks a turn, the first at the very start, where the blend is.
    engine::SoundCue cue;
    cue.name = "ride";
    cue.loop = true;
    cue.blend = 0.25f;
    engine::SoundLayer length = Layer(engine::SoundSource::Tone, 2.25f);
    length.gain = 0;
    engine::SoundLayer click = Layer(engine::SoundSource::Tone, 0.04f);
    click.freq = 2000;
    click.decay = 0.01f;
    click.repeat = 6;
    click.interval = 2.0f / 6;
    cue.layers = {length, click};
    const int rate = 8000;
    const auto samples = engine::Synthesize(cue, rate);
    ASSERT_EQ(samples.size(), size_t(2 * rate));
    std::vector<float> peaks;
    for (int k = 0; k < 6; ++k) {
        const size_t from = size_t(k * rate / 3), to = from + size_t(0.05 * rate);
        float peak = 0;
        for (size_t i = from; i < to; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        peaks.push_back(peak);
    }
    for (float p : peaks) {
        EXPECT_NEAR(p, peaks[1], peaks[1] * 0.05f);
    }
    // A click laid past the end of the turn comes round to its start, whole.
    cue.layers[1].delay = 1.995f;
    cue.layers[1].repeat = 1;
    const auto wrapped = engine::Synthesize(cue, rate);
    float head = 0, all = 0;
    for (size_t i = 0; i < wrapped.size(); ++i) {
        all = std::max(all, std::abs(wrapped[i]));
        if (i < size_t(0.03 * rate)) {
            head = std::max(head, std::abs(wrapped[i]));
        }
    }
    EXPECT_GT(head, 0.9f * all);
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
