// The bot plays the shipped chain from a fresh save through the player's input alone.
#include "StorageFaults.h"
#include "app/AutoplayRunner.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "autoplay/MissionStrategy.h"
#include "autoplay/PlayLog.h"
#include "engine/storage/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

class AutoplayTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("millstead-autoplay-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) {
            std::filesystem::remove_all(dir);
        }
    }

    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // One bot run from a fresh save in its own folder; the dump of its end state.
    nlohmann::json Play(const std::string& name, std::optional<int> until, bool record = false) {
        app::Options o;
        o.mode = app::Mode::Autoplay;
        o.dataDir = (dir / name / "data").string();
        o.reportDir = (dir / name / "report").string();
        o.dumpState = (dir / name / "dump.json").string();
        o.untilMission = until;
        if (record) {
            // Into a folder that does not exist yet: the run makes it.
            o.recordFile = (dir / name / "recorded" / "input.txt").string();
        }
        std::filesystem::create_directories(o.dataDir);
        std::ostringstream out, err;
        EXPECT_EQ(app::RunAutoplay(o, out, err), 0) << err.str();
        return nlohmann::json::parse(Read(o.dumpState));
    }
    nlohmann::json Summary(const std::string& name) {
        return nlohmann::json::parse(Read(dir / name / "report" / "summary.json"));
    }

    // What the report tells whoever balances adds up: each finished mission's
    // time split sums to its duration, the income sources to the money earned,
    // and the page has every section.
    void ExpectReportAddsUp(const std::filesystem::path& report) {
        const nlohmann::json summary = nlohmann::json::parse(Read(report / "summary.json"));
        for (const auto& mission : summary["missions"]) {
            if (mission["duration"].is_null()) {
                continue;
            }
            double split = 0;
            for (const auto& [activity, seconds] : mission["timeSplit"].items()) {
                split += seconds.get<double>();
            }
            EXPECT_NEAR(split, mission["duration"].get<double>(), 0.01) << mission.dump();
            double waited = 0;
            for (const auto& [reason, seconds] : mission["waits"].items()) {
                waited += seconds.get<double>();
            }
            EXPECT_NEAR(waited, mission["timeSplit"]["waiting"].get<double>(), 0.01) << mission.dump();
        }
        const nlohmann::json& totals = summary["totals"];
        const nlohmann::json& income = totals["income"];
        EXPECT_EQ(income["piles"].get<long long>() + income["rewards"].get<long long>() +
                      income["sales"].get<long long>(),
                  totals["moneyEarned"].get<long long>())
            << totals.dump();
        EXPECT_GT(income["rewards"].get<long long>(), 0);
        const std::string html = Read(report / "report.html");
        for (const char* section :
             {"Money on hand against the mission's money price", "Wood and stone held",
              "Energy demand against supply", "id=\"income\"", "id=\"mission-split\"", "id=\"waits\""}) {
            EXPECT_NE(html.find(section), std::string::npos) << section;
        }
    }
};

TEST_F(AutoplayTest, FreshSaveThroughTheFirstFiveMissionsRepeatsAndReplays) {
    const nlohmann::json end = Play("first", 5, true);
    const nlohmann::json summary = Summary("first");
    ASSERT_EQ(summary["missionsClaimed"], 5) << summary.dump(2);
    EXPECT_EQ(end["player"]["missionIndex"], 5);
    for (const auto& mission : summary["missions"]) {
        if (mission["index"].get<int>() < 5) {
            EXPECT_FALSE(mission["duration"].is_null()) << mission.dump();
        }
    }
    ExpectReportAddsUp(dir / "first" / "report");
    const std::string csv = Read(dir / "first" / "report" / "timeline.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "second,money,wood,stone,energy,capacity,mission,helpers,need,supply,demand");
    // While the first house's pile fills, the bot mines and sells: no mission
    // has a long stretch in which the stick changes nothing, and the page flags none.
    for (const auto& mission : summary["missions"]) {
        EXPECT_FALSE(mission["idleFlag"].get<bool>()) << mission.dump();
    }
    EXPECT_EQ(
        Read(dir / "first" / "report" / "report.html").find("in which the player's input changes nothing"),
        std::string::npos);
    EXPECT_GT(summary["totals"]["income"]["sales"].get<long long>(), 0);

    // Same seed, same start: the same summary, byte for byte.
    Play("again", 5);
    EXPECT_EQ(Read(dir / "first" / "report" / "summary.json"),
              Read(dir / "again" / "report" / "summary.json"));

    // The recorded input, replayed headless on a smaller screen, reaches the same
    // end state: its taps are on the reference screen and land on the same buttons.
    app::Options replay;
    replay.mode = app::Mode::Headless;
    replay.width = 720;
    replay.height = 1280;
    replay.dataDir = (dir / "replay").string();
    std::filesystem::create_directories(replay.dataDir);
    replay.inputFile = (dir / "first" / "recorded" / "input.txt").string();
    replay.frames = end["frameCount"].get<int>();
    replay.dumpState = "-";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(replay, out, err), 0) << err.str();
    const nlohmann::json replayed = nlohmann::json::parse(out.str());
    EXPECT_EQ(replayed["player"], end["player"]);
    EXPECT_EQ(replayed["playerPosition"], end["playerPosition"]);
}

// A run that cannot finish says so in one line: the mission, what the bot was
// doing and why it stopped; the report still shows how far it got.
TEST_F(AutoplayTest, AStopNamesTheMissionAndWhatWasTried) {
    app::Options o;
    o.mode = app::Mode::Autoplay;
    o.dataDir = (dir / "data").string();
    o.reportDir = (dir / "report").string();
    o.minutes = 0.1;
    std::filesystem::create_directories(o.dataDir);
    std::ostringstream out, err;
    EXPECT_EQ(app::RunAutoplay(o, out, err), 1);
    EXPECT_EQ(err.str(),
              "millstead autoplay: mission \"Collect 10 Wood\": mining wood for \"Collect 10 Wood\" (10 to "
              "go): out of time after 6 simulated seconds\n");
    const nlohmann::json summary = nlohmann::json::parse(Read(dir / "report" / "summary.json"));
    EXPECT_FALSE(summary["finished"].get<bool>());
    EXPECT_EQ(summary["missions"].size(), 1u);
}

// The bot's run went on while the disk was full, but its progress was not
// kept: the run says so and exits 1 as a headless run does.
TEST_F(AutoplayTest, ARunWhoseSavesFailedExitsWithOne) {
    app::Options o;
    o.mode = app::Mode::Autoplay;
    o.dataDir = (dir / "data").string();
    o.untilMission = 1;
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::PreferenceStore(dir / "data" / "prefs.sqlite").SetString("probe", "x");
    std::ostringstream out, err;
    {
        testsupport::ScopedStorageFault full(testsupport::StorageFault::DiskFull);
        EXPECT_EQ(app::RunAutoplay(o, out, err), 1);
    }
    EXPECT_NE(err.str().find("could not be written during the run; the last: preference store"),
              std::string::npos)
        << err.str();
    EXPECT_NE(out.str().find("1 missions claimed"), std::string::npos) << out.str();
    engine::PreferenceStore::SetCurrent(nullptr);
}

// The booking rule on its own, with a sale while a reward is still owed: a
// sale is a gain with the exchange window open; a claim's coins count as the
// reward up to what it owed, and what lands beside them is a pile's.
TEST(AutoplayIncome, EachGainIsBookedToItsSource) {
    autoplay::Income income;
    long long owed = 50;
    income.Add(30, true, owed); // sold while a reward is owed: still a sale
    income.Add(20, false, owed);
    income.Add(40, false, owed); // the rest of the reward and a pile's 10
    income.Add(5, false, owed);
    EXPECT_EQ(income.sales, 30);
    EXPECT_EQ(income.rewards, 50);
    EXPECT_EQ(income.piles, 15);
    EXPECT_EQ(owed, 0);
}

// What the investor buys reads off the screen: a helper pad's price against the
// money the banner's mission does not need (and what the pad says it mines
// against what the mission asks), and in the upgrade window the row that gives
// the most for its price; the missions player spends on missions only.
TEST(InvestingStrategy, SpareMoneyBuysWhatPaysMostAndTheMissionsMoneyIsKept) {
    autoplay::Sight base;
    base.banner = {true, "Build Second House", 0, 1, 40};
    base.player = {0, 0, 10};
    autoplay::Spot zone;
    zone.object = EObjectType::Income2;
    zone.price = 30;
    zone.resource = EResourceType::Stone;
    base.zones.push_back(zone);
    autoplay::HelperPadSpot pad;
    pad.position = {5, 0, 0};
    pad.object = EObjectType::Income1;
    pad.price = 60;
    pad.mines = EResourceType::Stone;
    base.helperPads.push_back(pad);
    base.mining.push_back({{-5, 0, 10}, EResourceType::Stone, true});
    base.capacity = 10;

    struct Case {
        const char* what;
        autoplay::Strategy strategy;
        int money;
        EResourceType zonePaidIn;
        EResourceType helperMines;
        bool buysHelper;
    };
    const EResourceType stone = EResourceType::Stone, wood = EResourceType::Tree;
    const Case cases[] = {
        {"spare money covers the helper", autoplay::Strategy::Invest, 60, stone, stone, true},
        {"one short", autoplay::Strategy::Invest, 59, stone, stone, false},
        {"it would mine what the mission does not ask", autoplay::Strategy::Invest, 60, stone, wood, false},
        {"the mission's zone wants the money", autoplay::Strategy::Invest, 80, EResourceType::Money, stone,
         false},
        {"the missions player keeps it", autoplay::Strategy::Missions, 1000, stone, stone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        autoplay::Sight s = base;
        s.money = c.money;
        s.zones[0].resource = c.zonePaidIn;
        s.helperPads[0].mines = c.helperMines;
        autoplay::MissionStrategy strategy(c.strategy);
        const autoplay::Task task = strategy.Next(s);
        EXPECT_EQ(task.kind == autoplay::Task::Kind::Visit && task.where == pad.position, c.buysHelper)
            << task.what;
    }

    // In the upgrade window: capacity +50 % for 70, speed +15 % for 40.
    autoplay::Sight window = base;
    window.helperPads.clear();
    window.upgradesOpen = true;
    window.upgradesCloseButton = engine::Vec2{9, 9};
    window.upgradeRows = {{EUpgradeType::PlayerCapacity, 70, 10, 15, engine::Vec2{1, 1}},
                          {EUpgradeType::PlayerSpeed, 40, 5, 5.75f, engine::Vec2{2, 2}}};
    const std::tuple<autoplay::Strategy, int, engine::Vec2> taps[] = {
        {autoplay::Strategy::Invest, 200, {1, 1}}, // capacity gives more for its price
        {autoplay::Strategy::Invest, 50, {2, 2}},  // only speed is within the spare money
        {autoplay::Strategy::Invest, 30, {9, 9}},  // nothing: close the window
        {autoplay::Strategy::Missions, 50, {1, 1}},
    };
    for (const auto& [kind, money, at] : taps) {
        window.money = money;
        autoplay::MissionStrategy strategy(kind);
        const autoplay::Task task = strategy.Next(window);
        EXPECT_EQ(task.kind, autoplay::Task::Kind::Tap) << task.what;
        EXPECT_EQ(task.tapAt, at) << autoplay::StrategyName(kind) << " with " << money << ": " << task.what;
    }
}

// The shipped chain is finishable and balanced for both strategies: 15 to 35
// simulated minutes in all, no mission over four and none a long wait; the
// investor, whose helpers and upgrades pay for themselves, finishes first.
TEST_F(AutoplayTest, BothStrategiesFinishTheChainWithinItsBoundsAndInvestingIsFaster) {
    app::Options o;
    o.mode = app::Mode::Autoplay;
    o.strategy = "both";
    o.dataDir = (dir / "data").string();
    o.reportDir = (dir / "report").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::RunAutoplay(o, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("millstead autoplay (invest): 20 missions claimed"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("millstead autoplay (missions): 20 missions claimed"), std::string::npos)
        << out.str();
    std::map<std::string, double> times;
    for (const char* name : {"invest", "missions"}) {
        SCOPED_TRACE(name);
        const nlohmann::json summary = nlohmann::json::parse(Read(dir / "report" / name / "summary.json"));
        ASSERT_TRUE(summary["finished"].get<bool>()) << summary["failure"];
        EXPECT_EQ(summary["strategy"], name);
        ExpectReportAddsUp(dir / "report" / name);
        times[name] = summary["totals"]["time"].get<double>();
        EXPECT_GE(times[name], 15 * 60) << summary.dump(2);
        EXPECT_LE(times[name], 35 * 60) << summary.dump(2);
        for (const auto& mission : summary["missions"]) {
            EXPECT_LE(mission["duration"].get<double>(), 240) << mission.dump();
            EXPECT_FALSE(mission["idleFlag"].get<bool>()) << mission.dump();
        }
    }
    EXPECT_LT(times["invest"], times["missions"] - 60) << "the investor is not a minute faster";

    // Side by side: the totals of both runs, and a link to each run's own report.
    const nlohmann::json side = nlohmann::json::parse(Read(dir / "report" / "strategies.json"));
    ASSERT_EQ(side["strategies"].size(), 2u);
    EXPECT_EQ(side["strategies"][0]["strategy"], "invest");
    EXPECT_GT(side["strategies"][0]["helpersBought"].get<int>(), 0);
    EXPECT_EQ(side["strategies"][1]["helpersBought"].get<int>(), 0);
    EXPECT_EQ(side["strategies"][1]["time"].get<double>(), times["missions"]);
    EXPECT_EQ(side["strategies"][0]["missionDurations"].size(), 20u);
    const std::string html = Read(dir / "report" / "strategies.html");
    for (const char* part :
         {"href=\"invest/report.html\"", "href=\"missions/report.html\"", "money on hand at the end",
          "helpers bought", "walking (minutes)", "Build Seventh House"}) {
        EXPECT_NE(html.find(part), std::string::npos) << part;
    }
}

} // namespace
