#include "app/Options.h"

#include "app/NumberText.h"
#include "autoplay/MissionStrategy.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <set>
#include <sstream>

namespace app {
namespace {

// The type sets what is accepted: int refuses "1.5" and values that do not fit, and an unsigned
// type refuses "-1".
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
  --render-scale S    (window) draw the 3D scene at S (0.25..1, default 1) of the
                      window's resolution, the UI at full
  --profile           report frame times at exit (headless: the time of each
                      frame's game step, without start-up)
  --help              show this text

autoplay options (also --seed, --data-dir, --dt, --log):
  --report DIR        write summary.json, timeline.csv and report.html to DIR
  --until-mission K   stop once K missions of the chain are claimed
  --minutes M         give up after M simulated minutes (default 60)
  --record FILE       write the bot's input as a script for --input
  --strategy S        how the bot spends money: invest (default: spare money buys
                      helpers and upgrades), missions (only what missions ask), or
                      both (each from the save in its own folder D/NAME under
                      --data-dir D, its report in DIR/NAME under --report DIR, both
                      side by side in DIR/strategies.html)
)";
}

namespace {

// The modes a flag applies to.
enum Scope : unsigned {
    Window = 1,
    Headless = 2,
    Autoplay = 4,
    Events = 8,
    OnContent = 16, // validate, bake-navmesh, render-sounds
    Runs = Window | Headless,
    Plays = Window | Headless | Autoplay,
};

unsigned ScopeOf(Mode mode) {
    switch (mode) {
    case Mode::Desktop:
        return Window;
    case Mode::Headless:
        return Headless;
    case Mode::Autoplay:
        return Autoplay;
    case Mode::Events:
        return Events;
    case Mode::Validate:
    case Mode::BakeNavMesh:
    case Mode::RenderSounds:
        return OnContent;
    case Mode::Help:
        break;
    }
    return 0;
}

// A flag's value with the flag's name, for messages that name both.
struct Value {
    const std::string& flag;
    const std::string& text;

    template <class T> T Number() const { return app::Number<T>(flag, text); }
    template <class T> T AtLeast(T lowest, const char* why) const {
        const T value = Number<T>();
        if (!(value >= lowest)) {
            throw UsageError{flag + ": " + why};
        }
        return value;
    }
};

void ReadTimes(const Value& v, std::vector<double>& times) {
    std::stringstream list(v.text);
    for (std::string item; std::getline(list, item, ',');) {
        const double t = Number<double>(v.flag, item);
        if (!std::isfinite(t) || t < 0 || (!times.empty() && t <= times.back())) {
            throw UsageError{"--screenshot-at: times must be seconds from 0 up, each later than the last"};
        }
        times.push_back(t);
    }
}

void ReadSize(Options& o, const Value& v) {
    const size_t x = v.text.find('x');
    if (x == std::string::npos) {
        throw UsageError{"--size: expected WIDTHxHEIGHT, got \"" + v.text + "\""};
    }
    o.width = Number<int>(v.flag, v.text.substr(0, x));
    o.height = Number<int>(v.flag, v.text.substr(x + 1));
    if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192) {
        throw UsageError{"--size: each side must be 64..8192 pixels"};
    }
}

// Every flag once: its name, the modes it applies to, and what it sets
// (switches get an empty value).
struct Flag {
    const char* name;
    unsigned scope;
    bool takesValue;
    void (*apply)(Options&, const Value&);
};

const Flag Flags[] = {
    {"--headless", Runs, false, [](Options& o, const Value&) { o.mode = Mode::Headless; }},
    {"--scene", Runs, true, [](Options& o, const Value& v) { o.scene = v.text; }},
    {"--frames", Runs, true,
     [](Options& o, const Value& v) { o.frames = v.AtLeast<int>(0, "must not be negative"); }},
    {"--seconds", Runs, true,
     [](Options& o, const Value& v) { o.seconds = v.AtLeast<double>(0, "must not be negative"); }},
    {"--dt", Plays, true,
     [](Options& o, const Value& v) {
         o.dt = v.Number<double>();
         if (!(o.dt >= MinimumDt && o.dt <= 1)) {
             throw UsageError{"--dt: must be 0.0001..1 second"};
         }
     }},
    {"--seed", Plays, true, [](Options& o, const Value& v) { o.seed = v.Number<uint64_t>(); }},
    {"--data-dir", Plays | Events, true, [](Options& o, const Value& v) { o.dataDir = v.text; }},
    {"--content", OnContent, true, [](Options& o, const Value& v) { o.contentDir = v.text; }},
    {"--input", Runs, true, [](Options& o, const Value& v) { o.inputFile = v.text; }},
    {"--dump-state", Plays, true, [](Options& o, const Value& v) { o.dumpState = v.text; }},
    {"--log", Plays, true, [](Options& o, const Value& v) { o.logFile = v.text; }},
    {"--mute", Plays, false, [](Options& o, const Value&) { o.mute = true; }},
    {"--screenshot", Runs, true, [](Options& o, const Value& v) { o.screenshot = v.text; }},
    {"--screenshot-at", Runs, true, [](Options& o, const Value& v) { ReadTimes(v, o.screenshotTimes); }},
    {"--size", Runs, true, ReadSize},
    {"--profile", Runs, false, [](Options& o, const Value&) { o.profile = true; }},
    {"--render-scale", Runs, true,
     [](Options& o, const Value& v) {
         o.renderScale = v.Number<float>();
         if (!(o.renderScale >= 0.25f && o.renderScale <= 1)) {
             throw UsageError{"--render-scale: must be 0.25..1"};
         }
     }},
    {"--report", Autoplay, true, [](Options& o, const Value& v) { o.reportDir = v.text; }},
    {"--record", Autoplay, true, [](Options& o, const Value& v) { o.recordFile = v.text; }},
    {"--until-mission", Autoplay, true,
     [](Options& o, const Value& v) { o.untilMission = v.AtLeast<int>(1, "must be 1 or more"); }},
    {"--strategy", Autoplay, true,
     [](Options& o, const Value& v) {
         if (v.text != "both" && !autoplay::StrategyNamed(v.text)) {
             throw UsageError{"--strategy: \"" + v.text + "\" is none of invest, missions, both"};
         }
         o.strategy = v.text;
     }},
    {"--minutes", Autoplay, true,
     [](Options& o, const Value& v) {
         o.minutes = v.Number<double>();
         if (!std::isfinite(*o.minutes) || *o.minutes <= 0) {
             throw UsageError{"--minutes: must be a positive number"};
         }
     }},
};

// The command word, and what stands right after it: the arguments left for the flags.
size_t ReadCommand(const std::vector<std::string>& args, Options& o) {
    if (args.empty()) {
        return 0;
    }
    const std::pair<const char*, Mode> commands[] = {{"events", Mode::Events},
                                                     {"autoplay", Mode::Autoplay},
                                                     {"validate", Mode::Validate},
                                                     {"bake-navmesh", Mode::BakeNavMesh},
                                                     {"render-sounds", Mode::RenderSounds}};
    for (const auto& [word, mode] : commands) {
        if (args[0] == word) {
            o.mode = mode;
        }
    }
    if (o.mode != Mode::RenderSounds) {
        return o.mode == Mode::Desktop ? 0 : 1;
    }
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
        throw UsageError{"render-sounds needs the folder to write to"};
    }
    o.outputDir = args[1];
    return 2;
}

// Whether `flag` may stand in the command `args` begins with; throws why not.
void CheckScope(const Flag& flag, const Options& o, const std::vector<std::string>& args) {
    const unsigned mode = ScopeOf(o.mode) == Headless ? Runs : ScopeOf(o.mode);
    if ((flag.scope & mode) != 0) {
        return;
    }
    const std::string name = flag.name;
    if (mode == Events || mode == OnContent) {
        throw UsageError{args[0] + ": unknown argument \"" + name + "\""};
    }
    if (flag.scope == OnContent) {
        throw UsageError{"--content only applies to validate, bake-navmesh and render-sounds"};
    }
    throw UsageError{
        name + (flag.scope == Autoplay ? " belongs to the autoplay command" : " is not an autoplay option")};
}

// Rules between flags; flags of another mode would be ignored without a word.
void CheckCombinations(const Options& o, const std::set<std::string>& given) {
    if (o.frames && o.seconds) {
        throw UsageError{"--frames and --seconds cannot be combined"};
    }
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
    if (o.strategy == "both") {
        if (o.dataDir.empty()) {
            throw UsageError{
                "--strategy both needs --data-dir (each strategy plays in its own folder under it)"};
        }
        for (const char* flag : {"--record", "--dump-state"}) {
            if (given.count(flag) != 0) {
                throw UsageError{std::string(flag) + " applies to one strategy, not to --strategy both"};
            }
        }
    }
}

} // namespace

// CLI11 reads the words (values, "--flag=value", repeats, what is left
// over); what each flag means, where it applies and every message are ours.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    const size_t first = ReadCommand(args, o);
    if (std::find(args.begin() + static_cast<std::ptrdiff_t>(first), args.end(), "--help") != args.end() ||
        std::find(args.begin() + static_cast<std::ptrdiff_t>(first), args.end(), "-h") != args.end()) {
        o.mode = Mode::Help;
        return o;
    }
    CLI::App cli;
    cli.set_help_flag();
    cli.allow_extras();
    std::vector<std::vector<std::string>> texts(std::size(Flags));
    std::vector<int> switches(std::size(Flags), 0);
    for (size_t f = 0; f < std::size(Flags); ++f) {
        if (Flags[f].takesValue) {
            cli.add_option(Flags[f].name, texts[f])
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                ->expected(1)
                ->allow_extra_args(false);
        } else {
            cli.add_flag(Flags[f].name, switches[f]);
        }
    }
    // CLI11 takes the words last first.
    std::vector<std::string> words(args.rbegin(), args.rend() - static_cast<std::ptrdiff_t>(first));
    try {
        cli.parse(std::move(words));
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        throw UsageError{what.substr(0, what.find(':')) + " needs a value"};
    } catch (const CLI::ParseError& e) {
        throw UsageError{e.what()};
    }
    if (!cli.remaining().empty()) {
        const std::string extra = cli.remaining().front();
        const bool named = o.mode == Mode::Events || ScopeOf(o.mode) == OnContent;
        throw UsageError{(named ? args[0] + ": " : std::string()) + "unknown argument \"" + extra + "\""};
    }
    std::set<std::string> given;
    const std::string none;
    for (size_t f = 0; f < std::size(Flags); ++f) {
        const Flag& flag = Flags[f];
        const size_t count = flag.takesValue ? texts[f].size() : static_cast<size_t>(switches[f]);
        if (count == 0) {
            continue;
        }
        CheckScope(flag, o, args);
        if (count > 1) {
            throw UsageError{std::string(flag.name) + " is given twice"};
        }
        given.insert(flag.name);
        const std::string name = flag.name;
        flag.apply(o, Value{name, flag.takesValue ? texts[f].front() : none});
    }
    CheckCombinations(o, given);
    return o;
}

// An explicit frame count wins, then the simulated seconds, then a default of 60 frames. The
// headless runner calls this again for its loop, so both see the same number.
int HeadlessFrames(const Options& o) {
    if (o.frames) {
        return *o.frames;
    }
    if (!o.seconds) {
        return 60;
    }
    // A part of a frame counts as a whole one: 0.25 s at 0.1 s per frame is 2.5, so 3 frames. The
    // small subtraction keeps a quotient such as 10.0000000000001, which is only rounding, from
    // adding an eleventh.
    const double frames = std::ceil(*o.seconds / o.dt - 1e-9);
    // Must come before the cast, because converting a double beyond the range of int is undefined.
    // Written as a negation so that NaN is refused too.
    if (!(frames <= std::numeric_limits<int>::max())) {
        std::ostringstream why;
        why << "--seconds: " << *o.seconds << " s at --dt " << o.dt << " is more than "
            << std::numeric_limits<int>::max() << " frames";
        throw UsageError{why.str()};
    }
    return std::max(0, static_cast<int>(frames));
}

} // namespace app
