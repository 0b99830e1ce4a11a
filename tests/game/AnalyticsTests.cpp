#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "interface/BrindleHelper.h"

namespace {

class Analytics : public GameTest {
protected:
    engine::World world;
};

TEST(StringConverter, TurnsNamesIntoLowerCaseUnderscoreForm) {
    // A space and a capital both ask for a separator, yet "Build Water Mill" gets a single
    // underscore between words because doubled ones are collapsed. "ABC" shows that a run of
    // capitals is split letter by letter.
    const std::pair<const char*, const char*> cases[] = {
        {"tutorial_started", "tutorial_started"},
        {"upgradePlayerSpeed_lvl3", "upgrade_player_speed_lvl3"},
        {"Build Water Mill", "build_water_mill"},
        {"Collect 10 Wood", "collect_10_wood"},
        {"ABC", "a_b_c"},
        {"  go", "go"},
        {"", ""},
        {"a___b", "a__b"}, // one pass over non-overlapping pairs
        {"___", ""},       // "__" then "_" become "__", all leading
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(BrindleHelper::StringConverter(input), expected) << input;
    }
    EXPECT_EQ(BrindleHelper::StringConverter(50), "50");
}

TEST_F(Analytics, CustomEventWithoutDataLogsTheHeaderAndSendsTheNameAlone) {
    engine::LogCapture capture;
    BrindleHelper::Instance().CustomEvent("tutorial_started");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info).back(), "=== BrindleSDK: tutorial_started\n");
    const auto& events = engine::Analytics::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, engine::AnalyticsEventKind::Custom);
    EXPECT_EQ(events.back().name, "tutorial_started");
    // An event sent without parameters has no payload at all, which differs from an empty one.
    EXPECT_FALSE(events.back().payload.has_value());
    EXPECT_TRUE(engine::Analytics::IsSecondaryInitialized());
}

TEST_F(Analytics, MissionStartAndCompleteReportOnOneLevel) {
    engine::LogCapture capture;
    BrindleHelper& helper = BrindleHelper::Instance();
    helper.MissionStart(3, AnalyticsParam("mission_name", "Build Water Mill"),
                        AnalyticsParam("mission_reward", 50));
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info).back(),
              "=== BrindleSDK: progression_start\nmission_name = build_water_mill\nmission_reward = 50\n");
    // No level is passed here: the 3 expected below is the one given to MissionStart. The key goes
    // through the same conversion as the value, so missionName is logged as mission_name.
    helper.MissionComplete(AnalyticsParam("missionName", "Build Water Mill"));
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info).back(),
              "=== BrindleSDK: progression_complete\nmission_name = build_water_mill\n");

    const auto& events = engine::Analytics::Events();
    // Stops the test before size() - 2 could wrap around on a shorter list.
    ASSERT_GE(events.size(), 2u);
    const auto& start = events[events.size() - 2];
    const auto& complete = events.back();
    EXPECT_EQ(start.kind, engine::AnalyticsEventKind::ProgressionStart);
    EXPECT_EQ(start.level, 3);
    ASSERT_TRUE(start.payload.has_value());
    // Index 1 is the second argument of MissionStart, so parameters keep their order, and the
    // number 50 is sent as text.
    EXPECT_EQ(start.payload->Pairs()[1], std::make_pair(std::string("mission_reward"), std::string("50")));
    EXPECT_EQ(complete.kind, engine::AnalyticsEventKind::ProgressionComplete);
    EXPECT_EQ(complete.level, 3);
}

TEST_F(Analytics, LevelReportsStartCompleteAndFailOnTheLevelLastStarted) {
    BrindleHelper& helper = BrindleHelper::Instance();
    const auto& events = engine::Analytics::Events();
    const size_t before = events.size();
    helper.LevelFailed(AnalyticsParam("reason", "none")); // no level yet: dropped
    EXPECT_EQ(events.size(), before);

    helper.LevelStart(4, AnalyticsParam("mission_name", "Collect Wood"));
    helper.LevelComplete();
    helper.LevelStart(5);
    engine::LogCapture capture;
    helper.LevelFailed(AnalyticsParam("reason", "Out Of Time"));
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info).back(),
              "=== BrindleSDK: progression_failed\nreason = out_of_time\n");

    ASSERT_EQ(events.size(), before + 4);
    const std::pair<engine::AnalyticsEventKind, int> expected[] = {
        {engine::AnalyticsEventKind::ProgressionStart, 4},
        {engine::AnalyticsEventKind::ProgressionComplete, 4},
        {engine::AnalyticsEventKind::ProgressionStart, 5},
        {engine::AnalyticsEventKind::ProgressionFail, 5},
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[before + i].kind, expected[i].first) << i;
        EXPECT_EQ(events[before + i].level, expected[i].second) << i;
    }
    EXPECT_EQ(events[before].payload->Pairs()[0],
              std::make_pair(std::string("mission_name"), std::string("collect_wood")));
}

TEST_F(Analytics, OneWrapperIsFoundOrMadeAndLogsCanBeSwitchedOff) {
    auto& existing = world.scene().CreateObject("Analytics");
    // The lookup has to find a helper on an inactive object too, otherwise a second one would be
    // made beside it.
    existing.SetActive(false);
    BrindleHelper& authored = existing.AddComponent<BrindleHelper>();
    EXPECT_EQ(&BrindleHelper::Instance(), &authored);
    EXPECT_EQ(&BrindleHelper::Instance(), &authored);

    authored.logs = false;
    engine::LogCapture capture;
    authored.CustomEvent("build_shop");
    EXPECT_FALSE(capture.Contains("BrindleSDK"));
    // The switch silences the log and nothing else: the event still goes out.
    EXPECT_EQ(engine::Analytics::Events().back().name, "build_shop");
}

TEST_F(Analytics, CompletionBeforeAnyStartIsDropped) {
    engine::World fresh;
    BrindleHelper& helper = BrindleHelper::Instance();
    // Counted after Instance(), so that whatever making the helper may send is not blamed on
    // MissionComplete.
    const size_t before = engine::Analytics::Events().size();
    helper.MissionComplete();
    EXPECT_EQ(engine::Analytics::Events().size(), before);
}

} // namespace
