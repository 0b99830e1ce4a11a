// What sound costs the main thread in a frame, with the shipped cues and a
// mixing thread pulling frames as a sound card would. The target is under
// 0.1 ms a frame even in a burst; synthesis happens once, at start-up.
#include "engine/audio/AudioService.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundCue.h"
#include "engine/audio/Synth.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A sound card in software: its own thread renders 512 frames every ~10 ms.
class ThreadDevice : public engine::AudioDevice {
public:
    ~ThreadDevice() override {
        running = false;
        if (worker.joinable()) {
            worker.join();
        }
    }
    int Open(std::string&) override { return 48000; }
    void Start(engine::Mixer& mixer) override {
        worker = std::thread([this, &mixer] {
            std::vector<float> buffer(2 * 512);
            while (running) {
                mixer.Render(buffer.data(), 512);
                std::this_thread::sleep_for(std::chrono::microseconds(10'667));
            }
        });
    }
    std::string Describe() const override { return "bench"; }

private:
    std::atomic<bool> running{true};
    std::thread worker;
};

struct Game {
    Game() {
        RegisterGameTypes();
        audio.AttachDevice(std::make_unique<ThreadDevice>());
        audio.StartLoop("ambient.wind", std::nullopt);
        audio.StartLoop("ambient.birds", std::nullopt);
        audio.StartLoop("ambient.water", engine::Vec3{10, 0, 4});
    }
    // One frame of sound: time moves on and the frame's requests are settled.
    void Frame() {
        world.time().unscaledTime += 1.0 / 60;
        ++world.time().frameCount;
        audio.LateStep();
    }
    engine::World world;
    engine::AudioService& audio = world.GetService<engine::AudioService>();
};

// A busy moment of play: a strike, a piece in the load, a coin and a pay tick.
void BM_MainThreadFrameOfPlay(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.audio.PlayAt("chop.wood", {2, 0, 1});
        game.audio.Play("piece.land");
        game.audio.Play("coin");
        game.audio.PlayAt("pay.tick", {0, 0, 3});
        game.Frame();
    }
}
BENCHMARK(BM_MainThreadFrameOfPlay)->Unit(benchmark::kMicrosecond);

// The worst frame: a pile of twenty coins and a building's parts at once,
// every voice busy, so each request looks for one to steal.
void BM_MainThreadFrameOfABurst(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            game.audio.Play("coin");
        }
        for (int i = 0; i < 6; ++i) {
            game.audio.PlayAt("build.part", {float(i), 0, 5});
        }
        game.Frame();
    }
}
BENCHMARK(BM_MainThreadFrameOfABurst)->Unit(benchmark::kMicrosecond);

// Start-up: every shipped cue made for a 48 kHz device.
void BM_SynthesizeEveryCue(benchmark::State& state) {
    RegisterGameTypes();
    engine::World world;
    const auto banks = world.content().AssetsOfType<engine::SoundBank>();
    for (auto _ : state) {
        size_t samples = 0;
        for (const engine::SoundBank* bank : banks) {
            for (const engine::SoundCue& cue : bank->cues) {
                samples += engine::Synthesize(cue, 48000).size();
            }
        }
        benchmark::DoNotOptimize(samples);
    }
}
BENCHMARK(BM_SynthesizeEveryCue)->Unit(benchmark::kMillisecond);

// The mixing thread's own work for one 512-frame buffer with every voice busy.
void BM_MixOneBufferOfSixteenVoices(benchmark::State& state) {
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i) {
        tone[i] = 0.5f * float((i / 50) % 2) - 0.25f;
    }
    engine::Mixer mixer({tone}, 16, 48000);
    for (int slot = 0; slot < 16; ++slot) {
        mixer.Send({engine::VoiceCommand::Kind::Start, slot, 0, 0.5f, 0.1f * float(slot - 8), 1.1f, true});
    }
    std::vector<float> buffer(2 * 512);
    for (auto _ : state) {
        mixer.Render(buffer.data(), 512);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_MixOneBufferOfSixteenVoices)->Unit(benchmark::kMicrosecond);

} // namespace
