#include "app/HeadlessRunner.h"

#include "app/InputScript.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace app {

namespace {

// What --profile reports: the wall time of each frame's step, the first
// frames left out (they warm caches and, in the browser build, the compiler).
class FrameProfile {
public:
    static constexpr int WarmUpFrames = 10;
    void Add(int frame, double seconds) {
        if (frame >= WarmUpFrames) {
            times.push_back(seconds);
        }
    }
    void Print(std::ostream& to) {
        if (times.empty()) {
            to << "millstead: profile: no frames after the first " << WarmUpFrames << "\n";
            return;
        }
        double total = 0;
        for (const double t : times) {
            total += t;
        }
        std::sort(times.begin(), times.end());
        const auto ms = [](double seconds) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", seconds * 1000);
            return std::string(text);
        };
        to << "millstead: profile of " << times.size()
           << " frames: " << ms(total / static_cast<double>(times.size())) << " ms per frame (median "
           << ms(times[times.size() / 2]) << ", 95th percentile " << ms(times[times.size() * 95 / 100])
           << ", slowest " << ms(times.back()) << ")\n";
    }

private:
    std::vector<double> times;
};
} // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        script = InputScript::Load(options.inputFile);
    }
    Session session(options);
    engine::World& world = session.world();
    const ScreenMap screen = ScreenMap::Of(world);
    if (script) {
        script->CheckTargets(screen);
    }

    const int frames = HeadlessFrames(options);
    const auto dt = static_cast<float>(options.dt);
    FrameProfile profile;
    for (int i = 0; i < frames && !world.quitRequested() && !world.fatalError(); ++i) {
        if (script) {
            // Events at time t take effect in the frame that starts at t.
            script->Feed(world.input(), world.time().unscaledTime, screen);
        }
        const auto start = std::chrono::steady_clock::now();
        world.Tick(dt);
        if (options.profile) {
            profile.Add(i, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (world.fatalError()) {
        std::rethrow_exception(world.fatalError());
    }

    if (!options.dumpState.empty() && !WriteStateDump(world, options.dumpState, out, err)) {
        return 1;
    }
    if (options.profile) {
        profile.Print(options.dumpState == "-" ? err : out);
    }
    if (options.dumpState != "-") {
        out << "millstead: ran " << world.time().frameCount << " frames (" << world.time().time
            << " s simulated) of " << world.currentSceneFile().string() << ": " << world.scene().objectCount()
            << " objects, " << world.scene().componentCount() << " components\n";
    }
    if (session.ReportFailedSaves(err)) {
        return 1;
    }
    // A log that could not be written was said when it happened; the run did not go as asked.
    return engine::Log::FileError().empty() ? 0 : 1;
}

} // namespace app
