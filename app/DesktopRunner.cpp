#include "app/DesktopRunner.h"

#include "app/InputScript.h"
#include "app/Session.h"
#include "app/StartFailure.h"
#include "app/StateDump.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#ifdef MILLSTEAD_HAS_DESKTOP
#include "app/WindowLayer.h"

#include <cstdlib>
#endif

namespace app {

#ifdef MILLSTEAD_HAS_DESKTOP
namespace {
// Without an X or Wayland display named, the window layer is not even loaded.
bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != 0) || (wayland != nullptr && *wayland != 0);
}

// "out/shot.png" at 12.5 s is "out/shot-12.5.png".
std::string PictureNamed(const std::filesystem::path& file, double time) {
    std::ostringstream name;
    name << file.stem().string() << "-" << time << file.extension().string();
    return (file.parent_path() / name.str()).string();
}

// The window's size, frame count and steps from the flags.
render::DesktopOptions WindowOptions(const Options& options, bool scripted) {
    render::DesktopOptions desktop;
    desktop.width = options.width;
    desktop.height = options.height;
    desktop.profile = options.profile;
    desktop.renderScale = options.renderScale;
    if (options.frames) {
        desktop.frames = *options.frames;
    }
    if (!options.screenshot.empty()) {
        desktop.screenshotPath = options.screenshot;
        if (!options.frames) {
            // Without a frame count the run ends with the frame of the last picture asked for.
            desktop.frames =
                options.screenshotTimes.empty()
                    ? 60
                    : static_cast<int>(std::ceil(options.screenshotTimes.back() / options.dt - 1e-9)) + 1;
        }
    }
    if (scripted || !options.screenshot.empty()) {
        // Steps of --dt as in a headless run: a script plays the same in the window
        // whatever the frame rate, and a screenshot is the same picture every run.
        desktop.fixedStep = static_cast<float>(options.dt);
    }
    return desktop;
}

// Once the window has closed: the state dump, then a code that is not 0 when
// anything went wrong on the way.
int Finish(Session& session, const Options& options, int code, bool failureShown) {
    if (!options.dumpState.empty() &&
        !WriteStateDump(session.world(), options.dumpState, std::cout, std::cerr)) {
        return 1;
    }
    // The banner told the player a save failed; the exit code tells the caller.
    const bool savesFailed = session.ReportFailedSaves(std::cerr);
    return code != 0 || failureShown || savesFailed || !engine::Log::FileError().empty() ? std::max(code, 1)
                                                                                         : 0;
}

} // namespace
#endif

int RunDesktopGame(const Options& options) {
#ifdef MILLSTEAD_HAS_DESKTOP
    if (!DisplayNamed() || !WindowLayer().displayAvailable()) {
        std::cerr << "millstead: no display to open a window on; run it with --headless instead\n";
        return 2;
    }
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        script = InputScript::Load(options.inputFile);
    }
    Session session(options);
    if (script) {
        // As in a headless run: every "@Name" is on the screen before the first frame.
        script->CheckTargets(ScreenMap::Of(session.world()));
    }
    render::DesktopOptions desktop = WindowOptions(options, script.has_value());
    double frameStart = 0;
    size_t nextPicture = 0;
    desktop.picturesOfFrame = [&](engine::World&) {
        std::vector<std::string> paths;
        const std::vector<double>& times = options.screenshotTimes;
        for (; nextPicture < times.size() && times[nextPicture] <= frameStart + 1e-9; ++nextPicture) {
            paths.push_back(PictureNamed(options.screenshot, times[nextPicture]));
        }
        return paths;
    };
    bool failureShown = false;
    desktop.beforeFrame = [&script, &failureShown, &frameStart](engine::World& world, double time) {
        frameStart = time;
        if (world.fatalError() && !failureShown) {
            failureShown = true;
            ShowStartFailure(world);
        }
        if (script) {
            // Looked up each frame: the window's size changes what "ref" points and elements map to.
            script->Feed(world.input(), time, ScreenMap::Of(world));
        }
    };
    const int code = WindowLayer().runDesktop(session.world(), desktop);
    return Finish(session, options, code, failureShown);
#else
    (void)options;
    std::cerr << "millstead: this build has no window; run it with --headless\n";
    return 2;
#endif
}

} // namespace app
