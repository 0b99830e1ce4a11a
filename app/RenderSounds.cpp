#include "app/RenderSounds.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/SoundMeasure.h"
#include "engine/audio/Synth.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <vector>

namespace app {
namespace {

constexpr int Rate = 48000;

template <class T> void Put(std::ofstream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

// 32-bit float WAV: the very samples the game plays, readable by sox and ffmpeg.
bool WriteWav(const std::filesystem::path& file, std::span<const float> samples, int channels) {
    std::ofstream out(file, std::ios::binary);
    const auto bytes = static_cast<uint32_t>(samples.size() * sizeof(float));
    out.write("RIFF", 4);
    Put<uint32_t>(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put<uint32_t>(out, 16);
    Put<uint16_t>(out, 3); // IEEE float
    Put<uint16_t>(out, static_cast<uint16_t>(channels));
    Put<uint32_t>(out, Rate);
    Put<uint32_t>(out, static_cast<uint32_t>(Rate * channels * sizeof(float)));
    Put<uint16_t>(out, static_cast<uint16_t>(channels * sizeof(float)));
    Put<uint16_t>(out, 32);
    out.write("data", 4);
    Put<uint32_t>(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
    return static_cast<bool>(out);
}

// A sound card that is pulled by hand, a frame's worth at a time.
class CaptureDevice : public engine::AudioDevice {
public:
    int Open(std::string&) override { return Rate; }
    void Start(engine::Mixer& target) override { mixer = &target; }
    std::string Describe() const override { return "capture"; }
    engine::Mixer* mixer = nullptr;
};

std::string Fixed(double value, int decimals = 1) {
    if (value <= engine::SilentLoudness) {
        return "-inf";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double PeakDb(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak > 0 ? 20 * std::log10(double(peak)) : engine::SilentLoudness;
}

// What the mix plays, second by second: a player chopping, paying for a
// mill by the water, its start, a mission banner and its reward window (the
// world dipping under them), a ride; the beds and the music throughout.
struct MixEvent {
    double at;
    std::function<void(engine::AudioService&)> act;
};

std::vector<MixEvent> MixScript() {
    using engine::AudioService;
    std::vector<MixEvent> script;
    auto play = [&script](double at, const char* cue, float volume = 1) {
        script.push_back({at, [cue, volume](AudioService& a) { a.Play(cue, volume); }});
    };
    auto playAt = [&script](double at, const char* cue, engine::Vec3 where) {
        script.push_back({at, [cue, where](AudioService& a) { a.PlayAt(cue, where); }});
    };
    script.push_back({0.0, [](AudioService& a) {
                          a.StartLoop("ambient.wind", std::nullopt);
                          a.StartLoop("ambient.birds", std::nullopt);
                          // The music bed as a player who turned it up hears it.
                          a.StartLoop("music.bed", std::nullopt);
                      }});
    for (int k = 0; k < 6; ++k) {
        play(1.0 + 0.9 * k, "chop.wood");
        play(1.35 + 0.9 * k, "piece.land");
        play(1.5 + 0.9 * k, "coin");
    }
    play(5.2, "load.full");
    script.push_back({6.5, [](AudioService& a) { a.StartLoop("ambient.water", engine::Vec3{5, 0, 3}); }});
    play(7.0, "zone.fill");
    for (int k = 0; k < 10; ++k) {
        play(8.0 + 0.15 * k, "pay.tick");
    }
    for (int k = 0; k < 3; ++k) {
        play(9.6 + 0.45 * k, "build.part");
    }
    play(11.0, "build.done");
    playAt(11.8, "mill.start", {5, 0, 3});
    playAt(12.6, "energy.flow", {5, 0, 3});
    play(13.5, "mission.banner");
    script.push_back({13.5, [](AudioService& a) { a.DuckFor("banner", 1.5f); }});
    play(15.0, "button");
    play(15.05, "window.open");
    script.push_back({15.05, [](AudioService& a) { a.SetDucked("window", true); }});
    play(15.8, "button");
    play(15.85, "reward.claim");
    play(16.6, "window.close");
    script.push_back({16.9, [](AudioService& a) { a.SetDucked("window", false); }});
    play(17.2, "upgrade.buy");
    play(17.9, "helper.hire");
    script.push_back({18.5, [](AudioService& a) { a.StartLoop("elevator.ride", std::nullopt); }});
    for (int k = 0; k < 3; ++k) {
        play(19.0 + 0.8 * k, "chop.stone");
    }
    play(21.8, "elevator.arrive");
    return script;
}

constexpr double MixSeconds = 24;

std::vector<float> RenderMix(engine::World& world) {
    auto& audio = world.GetService<engine::AudioService>();
    auto device = std::make_unique<CaptureDevice>();
    CaptureDevice& capture = *device;
    audio.AttachDevice(std::move(device));
    const auto script = MixScript();
    size_t next = 0;
    std::vector<float> out;
    const int perFrame = Rate / 60;
    std::vector<float> buffer(2 * size_t(perFrame));
    for (int frame = 0; frame * (1.0 / 60) < MixSeconds; ++frame) {
        const double now = frame * (1.0 / 60);
        world.time().unscaledTime = now;
        world.time().frameCount = uint64_t(frame);
        for (; next < script.size() && script[next].at <= now; ++next) {
            script[next].act(audio);
        }
        audio.LateStep();
        capture.mixer->Render(buffer.data(), size_t(perFrame));
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    audio.DetachDevice();
    return out;
}

} // namespace

int RunRenderSounds(const Options& options, std::ostream& out, std::ostream& err) {
    RegisterGameTypes();
    engine::World world{{.contentDir = options.contentDir}};
    const std::filesystem::path dir = options.outputDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "millstead: " << dir.string() << ": cannot make the folder (" << ec.message() << ")\n";
        return 1;
    }
    out << "cue                 peak dBFS  loudness LUFS   end dB   seam dB (wrap / inside)\n";
    for (const engine::SoundBank* bank : world.content().AssetsOfType<engine::SoundBank>()) {
        for (const engine::SoundCue& cue : bank->cues) {
            const std::vector<float> once = engine::Synthesize(cue, Rate);
            std::vector<float> written = once;
            if (cue.loop) {
                written.insert(written.end(), once.begin(), once.end());
            }
            const auto file = dir / (cue.name + ".wav");
            if (!WriteWav(file, written, 1)) {
                err << "millstead: " << file.string() << ": cannot write the sound\n";
                return 1;
            }
            std::string line = cue.name;
            line.resize(20, ' ');
            line += Fixed(PeakDb(once)) + "\t" + Fixed(engine::CueLoudness(once, Rate, cue.loop)) +
                    (cue.loop ? " (I)" : " (M)") + "\t";
            if (cue.loop) {
                const engine::SeamReport seam = engine::MeasureSeam(once, Rate);
                line += "\t" + Fixed(seam.wrap) + " / " + Fixed(seam.inside);
            } else {
                line += Fixed(engine::EndingDrop(once, Rate));
            }
            out << line << "\n";
        }
    }
    const std::vector<float> mix = RenderMix(world);
    const auto file = dir / "mix.wav";
    if (!WriteWav(file, mix, 2)) {
        err << "millstead: " << file.string() << ": cannot write the mix\n";
        return 1;
    }
    const engine::SoundView view{mix, 2, Rate};
    out << "mix.wav             " << Fixed(PeakDb(mix)) << "\t" << Fixed(engine::IntegratedLoudness(view))
        << " (I), loudest 400 ms " << Fixed(engine::MaxMomentaryLoudness(view)) << "\n";
    return 0;
}

} // namespace app
