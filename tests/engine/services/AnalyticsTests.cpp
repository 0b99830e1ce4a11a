#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

#include <atomic>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Analytics;
using engine::AnalyticsEventKind;
using engine::AnalyticsPayload;
using Json = nlohmann::ordered_json;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and counter together keep directories apart, both between test processes
        // running side by side and between tests within one process.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("millstead-analytics-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Analytics::Reset();
        Analytics::SetLogPath(dir / "events.jsonl");
    }
    void TearDown() override {
        Analytics::Reset();
        // The data directory is global too, so a test that sets it must not pass it on to the
        // next.
        engine::SetDataDirectory({});
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot fail the test.
        fs::remove_all(dir, ec);
    }
    // Reads the whole file afresh on each call. A line that is not JSON makes parse throw and so
    // fails the test, while a missing file gives an empty list.
    std::vector<Json> LogLines() const {
        std::ifstream in(dir / "events.jsonl");
        std::vector<Json> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(Json::parse(line));
        }
        return lines;
    }
    fs::path dir;
};

AnalyticsPayload MissionPayload() {
    AnalyticsPayload payload;
    payload.Add("mission_name", "build_water_mill").Add("mission_reward", "50");
    return payload;
}

TEST_F(AnalyticsTest, LevelProgressionReports) {
    // The returned handle remembers its level, so Start and Complete need only a payload.
    const engine::LevelProgression level = Analytics::Level(3);
    EXPECT_EQ(level.Level(), 3);
    level.Start(MissionPayload());
    level.Complete(MissionPayload());
    Analytics::Level(4).Fail(AnalyticsPayload{});
    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, AnalyticsEventKind::ProgressionStart);
    EXPECT_EQ(events[0].level, 3);
    EXPECT_EQ(events[0].name, "level_3");
    EXPECT_EQ(events[0].payload, MissionPayload());
    EXPECT_EQ(events[1].kind, AnalyticsEventKind::ProgressionComplete);
    EXPECT_EQ(events[2].kind, AnalyticsEventKind::ProgressionFail);
    EXPECT_EQ(events[2].level, 4);
    // An empty payload is still a payload, unlike the missing one of a plain custom event. The
    // assertion also guards the dereference below.
    ASSERT_TRUE(events[2].payload.has_value());
    EXPECT_TRUE(events[2].payload->Empty());
}

TEST_F(AnalyticsTest, CustomEventsWithAndWithoutPayload) {
    Analytics::CustomEvent("tutorial_started");
    AnalyticsPayload payload;
    payload.Add("where", "mill");
    Analytics::CustomEvent("build_mill_1", payload);
    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, AnalyticsEventKind::Custom);
    EXPECT_EQ(events[0].name, "tutorial_started");
    EXPECT_FALSE(events[0].payload.has_value());
    EXPECT_FALSE(events[0].level.has_value());
    EXPECT_EQ(events[1].payload, payload);
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLine) {
    Analytics::Level(1).Start(MissionPayload());
    Analytics::CustomEvent("first_game_launch");
    const std::vector<Json> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    const Json& start = lines[0];
    EXPECT_EQ(start["kind"], "progression_start");
    EXPECT_EQ(start["name"], "level_1");
    EXPECT_EQ(start["level"], 1);
    // UTC time with exactly three digits of milliseconds.
    EXPECT_TRUE(std::regex_match(start["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
        << start["time"];
    // Fields and payload pairs keep their order.
    std::vector<std::string> keys;
    // Json is the ordered variant, which keeps keys as they stand in the file; the default one
    // would sort them and hide a wrong order.
    for (const auto& [key, value] : start.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "kind", "name", "level", "payload"}));
    ASSERT_TRUE(start["payload"].is_object());
    EXPECT_EQ(start["payload"].begin().key(), "mission_name");
    EXPECT_EQ(start["payload"]["mission_reward"], "50");
    EXPECT_EQ(lines[1]["kind"], "custom");
    EXPECT_EQ(lines[1]["name"], "first_game_launch");
    // A missing payload is written as null, whereas a missing level leaves its key out altogether.
    EXPECT_TRUE(lines[1]["payload"].is_null());
    EXPECT_FALSE(lines[1].contains("level"));
}

TEST_F(AnalyticsTest, PayloadKeepsInsertionOrder) {
    AnalyticsPayload payload;
    // Not in alphabetical order, so a sorting container would be caught.
    payload.Add("zeta", "1").Add("alpha", "2").Add("mid", "3");
    Analytics::CustomEvent("ordered", payload);
    const std::string line = engine::AnalyticsEventToJsonLine(Analytics::Events().back());
    EXPECT_LT(line.find("zeta"), line.find("alpha"));
    EXPECT_LT(line.find("alpha"), line.find("mid"));
}

TEST_F(AnalyticsTest, LineIsWrittenAtOnce) {
    Analytics::CustomEvent("a");
    EXPECT_EQ(LogLines().size(), 1u); // flushed, no close needed
    Analytics::CustomEvent("b");
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(AnalyticsTest, LogIsAppendedAcrossRuns) {
    Analytics::CustomEvent("first run");
    Analytics::Reset(); // a new process
    // The path is set again after the reset. The events in memory are gone, but the file must
    // still hold the first line.
    Analytics::SetLogPath(dir / "events.jsonl");
    EXPECT_TRUE(Analytics::Events().empty());
    Analytics::CustomEvent("second run");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "first run");
    EXPECT_EQ(lines[1]["name"], "second run");
}

TEST_F(AnalyticsTest, SecondaryInitialisationHappensOnce) {
    EXPECT_FALSE(Analytics::IsSecondaryInitialized());
    Analytics::InitializeSecondary();
    Analytics::InitializeSecondary();
    EXPECT_TRUE(Analytics::IsSecondaryInitialized());
    ASSERT_EQ(Analytics::Events().size(), 1u);
    EXPECT_EQ(Analytics::Events()[0].kind, AnalyticsEventKind::SecondaryInit);
    EXPECT_EQ(LogLines().at(0)["kind"], "secondary_init");
}

TEST_F(AnalyticsTest, DefaultLogLivesInTheDataDirectory) {
    // An empty path selects the default log, which follows the data directory set next.
    Analytics::SetLogPath({});
    engine::SetDataDirectory(dir / "data");
    EXPECT_EQ(Analytics::LogPath(), dir / "data" / "events.jsonl");
    Analytics::CustomEvent("x");
    // The test never creates "data" itself, so it has to be made before the line can be written.
    EXPECT_TRUE(fs::exists(dir / "data" / "events.jsonl"));
}

TEST_F(AnalyticsTest, UnwritableLogWarnsOnceAndKeepsEvents) {
    fs::create_directories(dir / "blocked");
    Analytics::SetLogPath(dir / "blocked"); // a directory: cannot be opened as a file
    // Has to exist before the events are sent, to catch the warning from the first failed write.
    engine::LogCapture log;
    Analytics::CustomEvent("a");
    Analytics::CustomEvent("b");
    EXPECT_EQ(Analytics::Events().size(), 2u);
    // Two writes fail but only the first one warns, so a bad path cannot flood the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("blocked"));
}

// A full disk (the log is /dev/full for a while): the events wait in memory,
// at most MaxUnwrittenEvents of them, and are written in order, whole and
// once, with the first event after room comes back.
TEST_F(AnalyticsTest, EventsWrittenWhileTheDiskIsFullAreWrittenWhenRoomComesBack) {
    const fs::path file = dir / "events.jsonl";
    Analytics::SetLogPath(file);
    Analytics::CustomEvent("before");
    Analytics::SetLogPath("/dev/full"); // every write fails with "no space left"
    engine::LogCapture log;
    const int waiting = static_cast<int>(Analytics::MaxUnwrittenEvents) + 5;
    for (int i = 0; i < waiting; ++i) {
        Analytics::CustomEvent("full " + std::to_string(i));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    Analytics::SetLogPath(file);
    Analytics::CustomEvent("after");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), Analytics::MaxUnwrittenEvents + 1);
    EXPECT_EQ(lines.front()["name"], "before");
    // The oldest waiting ones made room, the last of them for "after" itself.
    EXPECT_EQ(lines[1]["name"], "full 6");
    EXPECT_EQ(lines.back()["name"], "after");
    EXPECT_TRUE(log.Contains("6 older ones were dropped"));
}

TEST_F(AnalyticsTest, InvalidUtf8NeverThrows) {
    AnalyticsPayload payload;
    // 0xff never occurs in UTF-8 and 0xc3 lacks its second byte. The JSON library throws on such
    // text by default when writing it out.
    payload.Add("key\xff", "value\xc3");
    EXPECT_NO_THROW(Analytics::CustomEvent("bad\xfe name", payload));
    EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(AnalyticsTest, PrintEventLogIsReadable) {
    Analytics::Level(1).Start(MissionPayload());
    Analytics::CustomEvent("tutorial_started");
    Analytics::Level(1).Complete(MissionPayload());
    std::ostringstream out;
    EXPECT_EQ(engine::PrintEventLog(out, dir / "events.jsonl"), 0);
    const std::string text = out.str();
    EXPECT_NE(text.find("progression_start"), std::string::npos) << text;
    EXPECT_NE(text.find("level_1"), std::string::npos);
    EXPECT_NE(text.find("mission_name = build_water_mill"), std::string::npos) << text;
    EXPECT_NE(text.find("tutorial_started"), std::string::npos);
    EXPECT_NE(text.find("3 events."), std::string::npos) << text;
    // Events are printed in the order they were logged.
    EXPECT_LT(text.find("progression_start"), text.find("tutorial_started"));
}

TEST_F(AnalyticsTest, PrintMissingLogSaysSo) {
    std::ostringstream out;
    // A log that does not exist yet is no error, so the result is 0.
    EXPECT_EQ(engine::PrintEventLog(out, dir / "none.jsonl"), 0);
    EXPECT_NE(out.str().find("No analytics events recorded yet"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("none.jsonl"), std::string::npos);
}

TEST_F(AnalyticsTest, PrintReportsDamagedLines) {
    Analytics::CustomEvent("good");
    {
        // The inner block closes the stream, so these lines reach the file before the next event
        // is appended.
        std::ofstream append(dir / "events.jsonl", std::ios::app);
        // The first line is broken JSON; the second parses but is an array, not an event object.
        append << "{not json\n[1,2]\n";
    }
    Analytics::CustomEvent("also good");
    std::ostringstream out;
    EXPECT_EQ(engine::PrintEventLog(out, dir / "events.jsonl"), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("line 2: not an analytics event"), std::string::npos) << text;
    EXPECT_NE(text.find("line 3: not an analytics event"), std::string::npos) << text;
    EXPECT_NE(text.find("also good"), std::string::npos);
    EXPECT_NE(text.find("2 events, 2 damaged lines."), std::string::npos) << text;
}

} // namespace
