#include "app/Options.h"

#include "app/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace app {
namespace {

template <class T> T Number(const std::string& flag, const std::string& text) {
    const std::optional<T> value = ParseNumber<T>(text);
    if (!value) {
        throw UsageError{flag + ": \"" + text + "\" is not a valid number"};
    }
    return *value;
}

// A frame shorter than this would vanish in the single-precision frame time.
constexpr double MinimumDt = 1e-4;

} // namespace

const char* Usage() {
    return R"(usage: millstead [options]            open the game in a window
       millstead --headless [options] run the game without a window
       millstead events [--data-dir DIR] print the recorded analytics events
       millstead autoplay [options]   play the mission chain with the bot, headless
       millstead validate [--content DIR] check all content without starting the game
       millstead bake-navmesh [--content DIR] store each scene's navigation mesh beside it
       millstead render-sounds DIR [--content DIR] write every sound and a short mix as WAV files

options:
  --scene PATH        scene file to load (default: build index 0)
  --frames N          run N frames, then stop
  --seconds S         (headless) run S seconds of simulated time, then stop
  --dt SEC            frame time of a headless run, or of a window with --input or
                      --screenshot, 0.0001..1 (default 1/60)
  --seed N            seed of the random source (default 1)
  --data-dir DIR      where the preference store and event log live
  --input FILE        timeline of scripted input (format in the README)
  --dump-state FILE   write the state at exit as JSON ("-": standard output)
  --log FILE          append the log to FILE
  --mute              no sound, whatever the settings say
  --screenshot FILE   (window) write a PNG of the last frame and exit
  --screenshot-at T,T...  (window, with --screenshot) also a PNG of the frame that
                      starts at each simulated second T, named FILE-T.png
  --size WxH          window size in pixels; headless, the screen the UI lays out on
                      (default 1080x1920)
  --profile           report frame times at exit (headless: the time of each
                      frame's game step, without start-up)
  --help              show this text

autoplay options (also --seed, --data-dir, --dt, --log):
  --report DIR        write summary.json, timeline.csv and report.html to DIR
  --until-mission K   stop once K missions of the chain are claimed
  --minutes M         give up after M simulated minutes (default 60)
  --record FILE       write the bot's input as a script for --input
)";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    size_t i = 0;
    if (!args.empty() && args[0] == "events") {
        o.mode = Mode::Events;
        i = 1;
    } else if (!args.empty() && args[0] == "autoplay") {
        o.mode = Mode::Autoplay;
        i = 1;
    } else if (!args.empty() && args[0] == "validate") {
        o.mode = Mode::Validate;
        i = 1;
    } else if (!args.empty() && args[0] == "bake-navmesh") {
        o.mode = Mode::BakeNavMesh;
        i = 1;
    } else if (!args.empty() && args[0] == "render-sounds") {
        o.mode = Mode::RenderSounds;
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
            throw UsageError{"render-sounds needs the folder to write to"};
        }
        o.outputDir = args[1];
        i = 2;
    }
    std::set<std::string> given;
    auto value = [&](const std::string& flag) -> const std::string& {
        if (i + 1 >= args.size()) {
            throw UsageError{flag + " needs a value"};
        }
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.mode = Mode::Help;
            return o;
        }
        if (o.mode == Mode::Events && a != "--data-dir") {
            throw UsageError{"events: unknown argument \"" + a + "\""};
        }
        const bool onContent =
            o.mode == Mode::Validate || o.mode == Mode::BakeNavMesh || o.mode == Mode::RenderSounds;
        if (onContent != (a == "--content")) {
            throw UsageError{onContent
                                 ? args[0] + ": unknown argument \"" + a + "\""
                                 : "--content only applies to validate, bake-navmesh and render-sounds"};
        }
        if (a.rfind("--", 0) == 0 && !given.insert(a).second) {
            throw UsageError{a + " is given twice"};
        }
        const bool autoplayFlag =
            a == "--report" || a == "--until-mission" || a == "--minutes" || a == "--record";
        if (autoplayFlag != (o.mode == Mode::Autoplay) &&
            (autoplayFlag || a == "--headless" || a == "--frames" || a == "--seconds" || a == "--input" ||
             a == "--screenshot" || a == "--screenshot-at" || a == "--size" || a == "--profile" ||
             a == "--scene")) {
            throw UsageError{
                a + (autoplayFlag ? " belongs to the autoplay command" : " is not an autoplay option")};
        }
        if (a == "--report") {
            o.reportDir = value(a);
        } else if (a == "--record") {
            o.recordFile = value(a);
        } else if (a == "--until-mission") {
            o.untilMission = Number<int>(a, value(a));
            if (*o.untilMission < 1) {
                throw UsageError{"--until-mission: must be 1 or more"};
            }
        } else if (a == "--minutes") {
            o.minutes = Number<double>(a, value(a));
            if (!std::isfinite(*o.minutes) || *o.minutes <= 0) {
                throw UsageError{"--minutes: must be a positive number"};
            }
        } else if (a == "--headless") {
            o.mode = Mode::Headless;
        } else if (a == "--scene") {
            o.scene = value(a);
        } else if (a == "--frames") {
            o.frames = Number<int>(a, value(a));
            if (*o.frames < 0) {
                throw UsageError{"--frames: must not be negative"};
            }
        } else if (a == "--seconds") {
            o.seconds = Number<double>(a, value(a));
            if (*o.seconds < 0) {
                throw UsageError{"--seconds: must not be negative"};
            }
        } else if (a == "--dt") {
            o.dt = Number<double>(a, value(a));
            if (!(o.dt >= MinimumDt && o.dt <= 1)) {
                throw UsageError{"--dt: must be 0.0001..1 second"};
            }
        } else if (a == "--seed") {
            o.seed = Number<uint64_t>(a, value(a));
        } else if (a == "--content") {
            o.contentDir = value(a);
        } else if (a == "--data-dir") {
            o.dataDir = value(a);
        } else if (a == "--input") {
            o.inputFile = value(a);
        } else if (a == "--dump-state") {
            o.dumpState = value(a);
        } else if (a == "--log") {
            o.logFile = value(a);
        } else if (a == "--screenshot") {
            o.screenshot = value(a);
        } else if (a == "--screenshot-at") {
            std::stringstream list(value(a));
            for (std::string item; std::getline(list, item, ',');) {
                const double t = Number<double>(a, item);
                if (!std::isfinite(t) || t < 0 ||
                    (!o.screenshotTimes.empty() && t <= o.screenshotTimes.back())) {
                    throw UsageError{
                        "--screenshot-at: times must be seconds from 0 up, each later than the last"};
                }
                o.screenshotTimes.push_back(t);
            }
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--size") {
            const std::string& s = value(a);
            const size_t x = s.find('x');
            if (x == std::string::npos) {
                throw UsageError{"--size: expected WIDTHxHEIGHT, got \"" + s + "\""};
            }
            o.width = Number<int>(a, s.substr(0, x));
            o.height = Number<int>(a, s.substr(x + 1));
            if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192) {
                throw UsageError{"--size: each side must be 64..8192 pixels"};
            }
        } else {
            throw UsageError{"unknown argument \"" + a + "\""};
        }
    }
    if (o.frames && o.seconds) {
        throw UsageError{"--frames and --seconds cannot be combined"};
    }
    // Flags of the other mode would be ignored without a word.
    const bool headless = o.mode == Mode::Headless;
    if (!o.screenshotTimes.empty() && o.screenshot.empty()) {
        throw UsageError{"--screenshot-at needs --screenshot FILE (the pictures are named after it)"};
    }
    for (const char* flag : {"--screenshot", "--screenshot-at"}) {
        if (headless && given.count(flag) != 0) {
            throw UsageError{std::string(flag) + " only applies to the window (without --headless)"};
        }
    }
    if (o.mode == Mode::Desktop && given.count("--seconds") != 0) {
        throw UsageError{"--seconds only applies to --headless runs (the window takes --frames)"};
    }
    // A window steps a fixed frame time only when it replays a script or takes a picture.
    if (o.mode == Mode::Desktop && given.count("--dt") != 0 && o.inputFile.empty() && o.screenshot.empty()) {
        throw UsageError{"--dt only applies to --headless runs and to a window with --input or --screenshot"};
    }
    if (headless) {
        HeadlessFrames(o);
    }
    return o;
}

int HeadlessFrames(const Options& o) {
    if (o.frames) {
        return *o.frames;
    }
    if (!o.seconds) {
        return 60;
    }
    const double frames = std::ceil(*o.seconds / o.dt - 1e-9);
    if (!(frames <= std::numeric_limits<int>::max())) {
        std::ostringstream why;
        why << "--seconds: " << *o.seconds << " s at --dt " << o.dt << " is more than "
            << std::numeric_limits<int>::max() << " frames";
        throw UsageError{why.str()};
    }
    return std::max(0, static_cast<int>(frames));
}

} // namespace app
