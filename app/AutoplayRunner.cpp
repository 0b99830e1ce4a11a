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

namespace app {
namespace {

constexpr double DefaultMinutes = 60;

// The bot's answer as script events, so that a recording replays through
// exactly the path the bot's own input took. Taps are on the reference screen,
// so the recording plays in a window of any size.
void Translate(const autoplay::BotInput& in, double time, engine::Vec2 screen, engine::Vec2& stick,
               InputScript& script) {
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

} // namespace

int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err) {
    Session session(options);
    engine::World& world = session.world();
    autoplay::Bot bot(world);
    autoplay::PlayLog log;
    autoplay::ScreenReader reader;
    InputScript script;
    engine::Vec2 stick{0};
    const double limit = options.minutes.value_or(DefaultMinutes) * 60;
    const auto dt = static_cast<float>(options.dt);

    std::string failure;
    autoplay::Activity lastActivity = autoplay::Activity::Waiting;
    std::string lastReason;
    double nextLook = 0;
    while (true) {
        const double time = world.time().unscaledTime;
        // A player looks and reacts a few times a second, not every frame;
        // between looks the stick stays where it was.
        if (time + 1e-9 >= nextLook) {
            nextLook = time + autoplay::Bot::LookEvery;
            const autoplay::Sight sight = reader.Read(world);
            log.Observe(world, sight, lastActivity, lastReason);
            if (log.ChainFinished() ||
                (options.untilMission && log.MissionIndex() >= *options.untilMission)) {
                break;
            }
            if (const auto& stalled = bot.Failure()) {
                failure = *stalled;
                break;
            }
            if (sight.time >= limit) {
                failure = "mission \"" + sight.banner.text + "\": " + bot.CurrentTask().what +
                          ": out of time after " + std::to_string(std::lround(limit)) + " simulated seconds";
                break;
            }
            Translate(bot.Step(sight), time, world.screenSize(), stick, script);
            lastActivity = bot.CurrentActivity();
            lastReason = bot.CurrentTask().reason;
        }
        if (world.quitRequested()) {
            failure = "the game quit";
            break;
        }
        script.Feed(world.input(), time, ScreenMap::Of(world));
        world.Tick(dt);
    }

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
            autoplay::WriteReport(options.reportDir, log, failure);
        } catch (const std::exception& e) {
            err << "millstead: " << e.what() << "\n";
            written = false;
        }
    }
    const bool savesFailed = session.ReportFailedSaves(err);
    if (!failure.empty()) {
        err << "millstead autoplay: " << failure << "\n";
        return 1;
    }
    if (options.dumpState == "-") {
        return written && !savesFailed ? 0 : 1;
    }
    out << "millstead autoplay: " << log.MissionIndex() << " missions claimed in "
        << std::lround(log.Totals().time) << " simulated seconds\n";
    return written && !savesFailed ? 0 : 1;
}

} // namespace app
