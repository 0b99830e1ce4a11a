#include "app/AutoplayRunner.h"

#include "app/InputScript.h"
#include "app/Session.h"
#include "app/StateDump.h"
#include "autoplay/Bot.h"
#include "autoplay/PlayLog.h"
#include "autoplay/ReportWriter.h"
#include "autoplay/ScreenReader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

namespace app {
namespace {

constexpr double DefaultMinutes = 60;

// The bot's answer as script events, so that a recording replays through
// exactly the path the bot's own input took. Taps are on the reference screen,
// so the recording plays in a window of any size.
void Translate(const autoplay::BotInput& in, double time, engine::Vec2 screen, engine::Vec2& stick,
               InputScript& script) {
    // Only a change of the stick makes an event. The caller keeps the last value between calls,
    // starting from zero.
    if (in.stick != stick) {
        stick = in.stick;
        InputEvent e;
        e.time = time;
        e.kind = InputEvent::Kind::Stick;
        e.value = stick;
        script.Add(e);
    }
    if (in.tap) {
        InputEvent e;
        e.time = time;
        e.kind = InputEvent::Kind::Tap;
        // The inverse of the scaling done when the event is fed: a tap at 270,480 on a 540x960
        // screen is stored as 540,960.
        e.value = *in.tap * engine::Vec2(ScreenMap::ReferenceWidth, ScreenMap::ReferenceHeight) / screen;
        e.reference = true;
        script.Add(e);
    }
}

bool WriteRecord(const std::string& file, const InputScript& script, std::ostream& err) {
    // The recording often goes beside the report, into a folder no one has made yet.
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec) {
        err << "millstead: " << folder.string()
            << ": cannot make the folder for the recorded input: " << ec.message() << "\n";
        return false;
    }
    std::ofstream out(file);
    out << "# millstead autoplay input: replay with --headless --input " << file << "\n";
    for (const InputEvent& e : script.events()) {
        out << InputScript::Line(e) << "\n";
    }
    if (!out) {
        err << "millstead: " << file << ": cannot write the recorded input\n";
        return false;
    }
    return true;
}

// One chain played by one strategy: what the log saw and why it stopped, if it did.
struct Played {
    autoplay::PlayLog log;
    std::string failure;
    bool written = true; // every output file was written and every save kept
};

// The bot plays a look at a time until the chain (or --until-mission) is done,
// it stalls, time runs out or the game quits.
class ChainPlay {
public:
    ChainPlay(const Options& options, autoplay::Strategy strategy, engine::World& world, Played& played)
        : options(options), world(world), bot(world, strategy), played(played),
          limit(options.minutes.value_or(DefaultMinutes) * 60) {}

    void Run() {
        const auto dt = static_cast<float>(options.dt);
        while (true) {
            const double time = world.time().unscaledTime;
            // A player looks and reacts a few times a second, not every frame;
            // between looks the stick stays where it was.
            if (time + 1e-9 >= nextLook) {
                nextLook = time + autoplay::Bot::LookEvery;
                if (!Look(time)) {
                    return;
                }
            }
            if (world.quitRequested()) {
                played.failure = "the game quit";
                return;
            }
            script.Feed(world.input(), time, ScreenMap::Of(world));
            world.Tick(dt);
        }
    }

    const InputScript& Script() const { return script; }

private:
    // Reads the screen, logs it and answers; false once the run is over.
    bool Look(double time) {
        const autoplay::Sight sight = reader.Read(world);
        played.log.Observe(world, sight, lastActivity, lastReason);
        if (played.log.ChainFinished() ||
            (options.untilMission && played.log.MissionIndex() >= *options.untilMission)) {
            return false;
        }
        if (const auto& stalled = bot.Failure()) {
            played.failure = *stalled;
            return false;
        }
        if (sight.time >= limit) {
            played.failure = "mission \"" + sight.banner.text + "\": " + bot.CurrentTask().what +
                             ": out of time after " + std::to_string(std::lround(limit)) +
                             " simulated seconds";
            return false;
        }
        Translate(bot.Step(sight), time, world.screenSize(), stick, script);
        lastActivity = bot.CurrentActivity();
        lastReason = bot.CurrentTask().reason;
        return true;
    }

    const Options& options;
    engine::World& world;
    autoplay::Bot bot;
    autoplay::ScreenReader reader;
    Played& played;
    InputScript script;
    engine::Vec2 stick{0};
    const double limit;
    double nextLook = 0;
    autoplay::Activity lastActivity = autoplay::Activity::Waiting;
    std::string lastReason;
};

// The state dump, the recorded input and the report of one run.
bool WriteOutputs(const Options& options, engine::World& world, const InputScript& script,
                  const Played& played, std::ostream& out, std::ostream& err) {
    bool written = true;
    if (!options.dumpState.empty()) {
        const std::string text = DumpState(world).dump(2) + "\n";
        if (options.dumpState == "-") {
            out << text;
        } else if (!(std::ofstream(options.dumpState) << text)) {
            err << "millstead: " << options.dumpState << ": cannot write the state dump\n";
            written = false;
        }
    }
    if (!options.recordFile.empty()) {
        written = WriteRecord(options.recordFile, script, err) && written;
    }
    if (!options.reportDir.empty()) {
        try {
            autoplay::WriteReport(options.reportDir, played.log, played.failure);
        } catch (const std::exception& e) {
            err << "millstead: " << e.what() << "\n";
            written = false;
        }
    }
    return written;
}

void PlayOnce(const Options& options, autoplay::Strategy strategy, Played& played, std::ostream& out,
              std::ostream& err) {
    Session session(options);
    played.log.SetStrategy(autoplay::StrategyName(strategy));
    ChainPlay play(options, strategy, session.world(), played);
    play.Run();
    played.written = WriteOutputs(options, session.world(), play.Script(), played, out, err);
    played.written = !session.ReportFailedSaves(err) && played.written;
}

std::string ClaimedLine(const Played& played) {
    return std::to_string(played.log.MissionIndex()) + " missions claimed in " +
           std::to_string(std::lround(played.log.Totals().time)) + " simulated seconds";
}

// Each strategy plays from the save in its own folder under the data folder,
// its report in its own folder under the report's; the two are then set side by side.
int RunBoth(const Options& options, std::ostream& out, std::ostream& err) {
    const autoplay::Strategy strategies[] = {autoplay::Strategy::Invest, autoplay::Strategy::Missions};
    std::vector<std::unique_ptr<Played>> runs;
    for (autoplay::Strategy strategy : strategies) {
        const std::string name = autoplay::StrategyName(strategy);
        Options one = options;
        one.dataDir = (std::filesystem::path(options.dataDir) / name).string();
        std::error_code ec; // a folder that cannot be made is reported by the session's store
        std::filesystem::create_directories(one.dataDir, ec);
        if (!options.reportDir.empty()) {
            one.reportDir = (std::filesystem::path(options.reportDir) / name).string();
        }
        runs.push_back(std::make_unique<Played>());
        PlayOnce(one, strategy, *runs.back(), out, err);
    }
    std::vector<autoplay::StrategyRun> side;
    bool ok = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Played& played = *runs[i];
        side.push_back({autoplay::StrategyName(strategies[i]), &played.log, played.failure});
        ok = ok && played.written && played.failure.empty();
        if (!played.failure.empty()) {
            err << "millstead autoplay (" << side.back().name << "): " << played.failure << "\n";
        } else {
            out << "millstead autoplay (" << side.back().name << "): " << ClaimedLine(played) << "\n";
        }
    }
    if (!options.reportDir.empty()) {
        try {
            autoplay::WriteStrategies(options.reportDir, side);
        } catch (const std::exception& e) {
            err << "millstead: " << e.what() << "\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

} // namespace

int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.strategy == "both") {
        return RunBoth(options, out, err);
    }
    Played played;
    PlayOnce(options, *autoplay::StrategyNamed(options.strategy), played, out, err);
    if (!played.failure.empty()) {
        err << "millstead autoplay: " << played.failure << "\n";
        return 1;
    }
    if (options.dumpState != "-") {
        out << "millstead autoplay: " << ClaimedLine(played) << "\n";
    }
    return played.written ? 0 : 1;
}

} // namespace app
