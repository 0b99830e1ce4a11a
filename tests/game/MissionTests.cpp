#include "ProgressionTestScene.h"
#include "construction/IncomeComponent.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/records/Base64.h"
#include "engine/records/BinaryRecord.h"
#include "engine/records/RecordSeal.h"
#include "engine/services/Analytics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"
#include "progression/TutorialArrowComponent.h"
#include "resources/StackComponent.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using MissionChain = ProgressionTest;

// Builds the JSON for one mission. With the defaults it has no camera tour and its arrow target is
// "Untagged", so a test that passes neither argument is not held up by a tour.
json Mission(const std::string& general, const std::string& kind, int count, int reward,
             std::vector<std::string> tour = {}, std::string arrow = "Untagged") {
    // A brace list made up of pairs that each start with a string becomes a JSON object, not an
    // array.
    json mission = {{"generalMissionType", general}, {"missionType", kind},
                    {"description", "Do " + kind},   {"count", count},
                    {"rewardCount", reward},         {"cameraTargets", tour},
                    {"arrowTarget", arrow}};
    // The take-up check counts what is held of the kind's resource ("GetStone": Stone).
    if (general == "GetResource" && kind.rfind("Get", 0) == 0) {
        // rfind with position 0 can match only at the very start, so the condition is a prefix
        // test and substr(3) drops exactly "Get". Build and Upgrade missions get no resource here.
        mission["resourceType"] = kind.substr(3);
    }
    return mission;
}

// The search result is dereferenced at once, so a scene holding a MissionSystem must already be
// loaded.
MissionSystem& Missions(engine::World& world) {
    return *world.scene().FindObjectOfType<MissionSystem>();
}

GameUIScreen& Hud(engine::World& world) {
    return *world.scene().FindObjectOfType<GameUIScreen>(true);
}

// Sends one report by way of the running Bootstrap's player instead of calling MissionSystem
// directly, so the tests also cover the link between the two. It acts on whichever world set the
// current Bootstrap instance.
void Report(EMissionType type) {
    Corvel::Bootstrap::Instance()->GameData()->playerComponent->MissionProgression(type);
}

// Custom events by name, progression reports by kind; the launch bookkeeping left out.
std::string Label(const engine::AnalyticsEvent& event) {
    return event.kind == engine::AnalyticsEventKind::Custom ? event.name : AnalyticsEventKindName(event.kind);
}

std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& event : engine::Analytics::Events()) {
        const std::string label = Label(event);
        // One entry is recognised by its kind and the other by its label. With both gone, a test
        // can compare the whole sequence of events, order included.
        if (event.kind != engine::AnalyticsEventKind::SecondaryInit && label != "first_game_launch") {
            names.push_back(label);
        }
    }
    return names;
}

// Walks the whole log without the filter of EventNames, so a test that restarts the game must
// reset Analytics in between to count one run alone.
int Count(const std::string& name) {
    int n = 0;
    for (const auto& event : engine::Analytics::Events()) {
        n += Label(event) == name ? 1 : 0;
    }
    return n;
}

// Writes under the same key that SavedProgress reads. Call it before LoadScene, since the loaded
// player starts from this record.
void StoreProgress(const PlayerData& stored) {
    engine::PreferenceStore::Current().SetString("saveKey", engine::ToBase64Record(stored));
}

// Undoes the storage layers from the outside in: Base64 text to bytes, then the seal, then the
// record fields. It reads the store and not the live player, so it shows what a restart would
// find; each call decodes a new snapshot.
std::unique_ptr<PlayerData> SavedProgress() {
    auto saved = std::make_unique<PlayerData>();
    engine::DecodeRecordInto(
        engine::UnsealRecord(engine::DecodeBase64(engine::PreferenceStore::Current().GetString("saveKey"))),
        *saved);
    return saved;
}

// Follows a two-mission chain, three trees and then five stones, from the first report through the
// claim and into the second mission.
TEST_F(MissionChain, CountsOnlyItsOwnKindAndTheClaimPaysOnceAndAdvances) {
    engine::World world;
    AddMissions(
        world, "Chain",
        json::array({Mission("GetResource", "GetTree", 3, 25), Mission("GetResource", "GetStone", 5, 5)}));
    LoadScene(world, SystemsWithMissions("Chain"));
    MissionSystem& missions = Missions(world);
    GameUIScreen& hud = Hud(world);
    ASSERT_NE(missions.CurrentMission(), nullptr);
    EXPECT_EQ(hud.MissionTitle().missionCountText->text, "0/3");

    // Stone is what the second mission wants, and it must not be credited ahead of time; money
    // belongs to neither mission.
    Report(EMissionType::GetStone);
    Report(EMissionType::GetMoney);
    EXPECT_EQ(Player().missionValue, 0);
    Report(EMissionType::GetTree);
    Report(EMissionType::GetTree);
    EXPECT_EQ(hud.MissionTitle().missionCountText->text, "2/3");
    EXPECT_EQ(SavedProgress()->missionValue, 2); // saved after every counted report
    // The third of three reports completes the mission within the call itself: the reward is open
    // and the player is held still before any frame runs.
    Report(EMissionType::GetTree);
    EXPECT_TRUE(missions.RewardOpen());
    EXPECT_FALSE(Game().CanMove());
    Report(EMissionType::GetTree); // ignored while the reward is on offer
    EXPECT_EQ(Player().missionValue, 3);

    std::vector<int> paid;
    // Collects each payout in order, so the comparison below catches both a wrong amount and a
    // second payment.
    engine::SignalHub::Get<AddResourceSignal>().AddListener([&paid](ResourceAddData data, bool energy) {
        EXPECT_FALSE(energy);
        EXPECT_EQ(data.Type, EResourceType::Money);
        EXPECT_FALSE(data.IsWorldPos);
        EXPECT_TRUE(data.IsPlayer);
        paid.push_back(data.ToAdd);
    });
    engine::Button& claim = *hud.MissionWindow().claimButton;
    claim.Click();
    // The window is still closing at this point, so the button can be clicked again; the second
    // click must neither pay nor advance the chain.
    claim.Click();
    EXPECT_EQ(paid, std::vector<int>{25});
    // Index and value move on, and are saved, at the click. Quitting while the window closes
    // therefore cannot bring the paid reward back.
    EXPECT_EQ(Player().missionIndex, 1);
    EXPECT_EQ(Player().missionValue, 0);
    EXPECT_EQ(SavedProgress()->missionIndex, 1);

    Run(world, 0.7f); // still closing
    EXPECT_TRUE(missions.RewardOpen());
    // This makes 0.9 s since the claim. The window was still open at 0.7 s, so closing ends
    // between the two, and by now the next mission is on show with its own count of 5.
    Run(world, 0.2f);
    EXPECT_FALSE(missions.RewardOpen());
    EXPECT_TRUE(Game().CanMove());
    EXPECT_EQ(missions.CurrentMission()->missionType, EMissionType::GetStone);
    EXPECT_EQ(hud.MissionTitle().missionCountText->text, "0/5");
    EXPECT_FLOAT_EQ(hud.MissionTitle().progressSlider->maxValue(), 5);
}

TEST_F(MissionChain, TakeUpCompletesAtOnceOnlyWhenTheGoalIsAlreadyMet) {
    // prepare edits the record that is stored before the load, and completeAtOnce is whether the
    // reward should be open as soon as the load returns.
    struct Case {
        const char* name;
        json mission;
        std::function<void(PlayerData&)> prepare;
        bool completeAtOnce;
    };
    // The resource rows sit on both sides of the goal: 12 and 100 held meet goals of 10 and 100,
    // while 9 of 10 does not. Ten saved reports are enough by themselves even though only three
    // pieces are held.
    const std::vector<Case> cases = {
        {"twelve held of ten", Mission("GetResource", "GetTree", 10, 1),
         [](PlayerData& p) { p.resourcesData.GetRes(EResourceType::Tree).SetRes(12); }, true},
        {"nine held of ten", Mission("GetResource", "GetTree", 10, 1),
         [](PlayerData& p) { p.resourcesData.GetRes(EResourceType::Tree).SetRes(9); }, false},
        {"already built", Mission("Build", "BuildWaterMill1", 1, 1),
         [](PlayerData& p) { p.buildData.GetObjectData(EObjectType::WaterMill1).Build(); }, true},
        {"not built", Mission("Build", "BuildWaterMill1", 1, 1), [](PlayerData&) {}, false},
        {"already upgraded", Mission("Upgrade", "UpgradeWaterMill1", 1, 1),
         [](PlayerData& p) { p.upgradeData.AddMillLevel(EObjectType::WaterMill1); }, true},
        // Closed with the goal reached but the reward unclaimed: the window opens again.
        {"ten reports saved, three held", Mission("GetResource", "GetTree", 10, 1),
         [](PlayerData& p) {
             p.missionValue = 10;
             p.resourcesData.GetRes(EResourceType::Tree).SetRes(3);
         },
         true},
        {"a hundred money held of a hundred", Mission("GetResource", "GetMoney", 100, 1),
         [](PlayerData& p) { p.resourcesData.GetRes(EResourceType::Money).SetRes(100); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the shared table entry is const and the fields below are added for this
        // run only.
        json mission = c.mission;
        // The money mission keeps the "Money" that Mission() gave it; with "Tree" the take-up
        // check would look at the wrong holding.
        if (mission["missionType"] != "GetMoney") {
            mission["resourceType"] = "Tree";
        }
        // The same object that the Build and Upgrade rows prepare in the stored record, so the
        // check finds that preparation.
        mission["objectType"] = "WaterMill1";
        // One stop for every case, so that a tour starting or not starting can be observed. The
        // brace list with a single string becomes a JSON array of one element.
        mission["cameraTargets"] = {"tourStop"};
        // Has to come before StoreProgress, whose record it would otherwise wipe.
        engine::PreferenceStore::Current().DeleteAll();
        engine::SignalHub::Reset(); // a world per case
        PlayerData stored;
        c.prepare(stored);
        StoreProgress(stored);
        engine::World world;
        AddMissions(world, "Case", json::array({mission}));
        LoadScene(world, SystemsWithMissions("Case"), json::array({Tagged("Stop", "tourStop", {4, 0, 4})}));
        EXPECT_EQ(Missions(world).RewardOpen(), c.completeAtOnce);
        // A mission finished at take-up plays no tour.
        const bool toured = CameraController::Instance()->GetTutorCamera(0).Follow().Get() ==
                            &world.scene().FindWithTag("tourStop")->transform();
        EXPECT_EQ(toured, !c.completeAtOnce);
        // Only the row with nine held of ten gets in here. If held pieces counted as progress, the
        // first report would make ten and open the reward; instead it makes one, and nine more are
        // needed.
        if (!c.completeAtOnce && c.mission["generalMissionType"] == "GetResource") {
            Report(EMissionType::GetTree);
            EXPECT_FALSE(Missions(world).RewardOpen()); // ten reports, not one more piece
            for (int i = 0; i < 9; ++i) {
                Report(EMissionType::GetTree);
            }
            EXPECT_TRUE(Missions(world).RewardOpen());
        }
    }
}

class MoneyMission : public ProgressionTest {
protected:
    static IncomeComponent& FirstHouse() {
        for (const auto& ref : Game().incomeComponents) {
            if (ref->ObjectType == EObjectType::Income1) {
                return *ref;
            }
        }
        throw std::runtime_error("no first house");
    }

    // Puts `pieces` on the house's pile, then walks out beside it and back in: one pickup.
    static void PickUpPile(engine::World& world, IncomeComponent& house, int pieces) {
        const engine::Transform& at = house.transform();
        ASSERT_TRUE(WalkTo(world, at.TransformPoint({-5, 0, -4.4f}), 0.3f)) << Where();
        for (int i = 0; i < pieces; ++i) {
            house.AddMoney();
        }
        Run(world, 1); // the pieces land
        // A pickup that completes the mission stops the player on the spot.
        WalkTo(world, at.position(), 0.5f);
        ASSERT_EQ(house.stack->ItemsCount(), 0) << Where();
        Run(world, 1); // the money is credited after its icons fly
    }
};

// A money mission counts pickups, one step each whatever they bring; spending
// takes no progress back, a money change alone saves nothing, and the claimed
// reward's own money is not a step of the next money mission.
TEST_F(MoneyMission, CountsPickupsNotTheMoneyHeld) {
    PlayerData stored;
    // Unpowered, so the pile holds what the test puts on it; it stays collectable.
    stored.buildData.GetObjectData(EObjectType::Income1).Build();
    stored.resourcesData.GetRes(EResourceType::Money).SetRes(1);
    StoreProgress(stored);
    engine::World world;
    AddMissions(
        world, "Money",
        json::array({Mission("GetResource", "GetMoney", 2, 23), Mission("GetResource", "GetMoney", 90, 4)}));
    LoadScene(world, SystemsWithMissions("Money"));
    const MissionTitleWindow& banner = Hud(world).MissionTitle();
    Resource& money = Player().resourcesData.GetRes(EResourceType::Money);
    IncomeComponent& house = FirstHouse();
    ASSERT_FALSE(Missions(world).RewardOpen()); // 1 held of 2
    EXPECT_EQ(banner.missionCountText->text, "0/2");

    PickUpPile(world, house, 3);
    EXPECT_EQ(money.Res(), 61);
    EXPECT_EQ(banner.missionCountText->text, "1/2");
    EXPECT_FLOAT_EQ(banner.progressSlider->value(), 1);
    EXPECT_FALSE(Missions(world).RewardOpen());
    money.SetRes(0); // spent
    EXPECT_EQ(Player().missionValue, 1);
    EXPECT_EQ(banner.missionCountText->text, "1/2");

    PickUpPile(world, house, 1);
    ASSERT_TRUE(Missions(world).RewardOpen());
    EXPECT_EQ(banner.missionCountText->text, "2/2");
    Hud(world).MissionWindow().claimButton->Click();
    Run(world, 1); // the reward lands while the window closes, then the next mission starts
    ASSERT_EQ(Player().missionIndex, 1);
    EXPECT_EQ(money.Res(), 43);
    EXPECT_EQ(Player().missionValue, 0);
    EXPECT_EQ(banner.missionCountText->text, "0/90");
    EXPECT_EQ(SavedProgress()->missionValue, 0);

    const std::string saved = engine::PreferenceStore::Current().GetString("saveKey");
    money.SetRes(60);
    EXPECT_EQ(engine::PreferenceStore::Current().GetString("saveKey"), saved);
    EXPECT_EQ(banner.missionCountText->text, "0/90");
}

// However the goal is reached, a mission completes once: one step event, one
// completion, one reward window.
TEST_F(MissionChain, AMissionCompletesOnceWhicheverCheckFindsItDone) {
    struct Case {
        const char* name;
        json mission;
        std::function<void(PlayerData&)> prepare;
    };
    json granted = Mission("GetResource", "GetMoney", 6, 9);
    granted["addMoney"] = 6;
    const std::vector<Case> cases = {
        {"the take-up grant brings the money to the count", granted, [](PlayerData&) {}},
        {"saved complete and held as well", Mission("GetResource", "GetTree", 4, 9),
         [](PlayerData& p) {
             p.missionValue = 4;
             p.resourcesData.GetRes(EResourceType::Tree).SetRes(7);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PreferenceStore::Current().DeleteAll();
        engine::SignalHub::Reset(); // a world per case
        engine::Analytics::Reset();
        PlayerData stored;
        c.prepare(stored);
        StoreProgress(stored);
        json mission = c.mission;
        mission["eventName"] = "step";
        engine::World world;
        AddMissions(world, "Once", json::array({mission}));
        LoadScene(world, SystemsWithMissions("Once"));
        Run(world, 1);
        EXPECT_TRUE(Missions(world).RewardOpen());
        EXPECT_EQ(Count("tutorial_step1_step"), 1);
        EXPECT_EQ(Count("progression_complete"), 1);
        EXPECT_TRUE(Hud(world).MissionWindow().window->activeSelf());
    }
}

TEST_F(MissionChain, ProgressAndStartGrantsComeBackAfterARestart) {
    json first = Mission("GetResource", "GetStone", 4, 10);
    first["addMoney"] = 7;
    first["resourceType"] = "Stone";
    const json missions = json::array({first, Mission("GetResource", "GetTree", 2, 1)});
    {
        // The world is destroyed at the end of its block, which stands for quitting the game; the
        // preference store carries the progress into the next block.
        engine::World world;
        AddMissions(world, "Chain", missions);
        LoadScene(world, SystemsWithMissions("Chain"));
        EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Money).Res(), 7);
        EXPECT_EQ(Count("tutorial_started"), 1);
        Report(EMissionType::GetStone);
        Report(EMissionType::GetStone);
        EXPECT_EQ(SavedProgress()->missionValue, 2);
    }
    // Cleared so that the count of "tutorial_started" below covers the second run alone.
    engine::Analytics::Reset();
    engine::SignalHub::Reset();
    {
        engine::World world;
        AddMissions(world, "Chain", missions);
        LoadScene(world, SystemsWithMissions("Chain"));
        EXPECT_EQ(Player().missionValue, 2);
        EXPECT_EQ(Hud(world).MissionTitle().missionCountText->text, "2/4");
        EXPECT_FLOAT_EQ(Hud(world).MissionTitle().progressSlider->value(), 2);
        // Mission 0 again: its start event and its grant are repeated.
        EXPECT_EQ(Count("tutorial_started"), 1);
        // The 7 saved in the first run plus another 7 granted at this take-up.
        EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Money).Res(), 14);
        // Two saved reports and these two reach the goal of four, so progress from before the
        // restart counts in full.
        Report(EMissionType::GetStone);
        Report(EMissionType::GetStone);
        EXPECT_TRUE(Missions(world).RewardOpen());
    }
}

// Follows a two-stop tour along its timeline. The clock below counts from the end of LoadScene:
// 1.1 s, 2.1 s, 4.1 s, 5.1 s and 5.6 s.
TEST_F(MissionChain, TourShowsEachTargetThenPointsTheArrow) {
    engine::World world;
    AddMissions(world, "Tour",
                json::array({Mission("GetResource", "GetTree", 5, 1, {"stopA", "stopB"}, "stopB")}));
    // The mission finds its stops by tag and the tour starts during the load, so the tagged
    // objects go in with the scene.
    LoadScene(world, SystemsWithMissions("Tour"),
              json::array({Tagged("A", "stopA", {-10, 0, 10}), Tagged("B", "stopB", {12, 0, -6})}));
    CameraController& cameras = *CameraController::Instance();
    engine::Transform& a = world.scene().FindWithTag("stopA")->transform();
    engine::Transform& b = world.scene().FindWithTag("stopB")->transform();
    TutorialArrowComponent& arrow = *Game().tutorialArrowComponent;
    EXPECT_FALSE(arrow.gameObject().activeSelf()); // hidden at load
    EXPECT_FALSE(Game().CanMove());
    EXPECT_EQ(cameras.GetTutorCamera(0).Follow().Get(), &a);
    Run(world, 1.1f);
    EXPECT_EQ(cameras.GetTutorCamera(0).priority(), 10);
    // At 2.1 s the first stop is over and the second tutor camera has taken over with the second
    // target.
    Run(world, 1.0f);
    EXPECT_EQ(cameras.GetTutorCamera(1).Follow().Get(), &b);
    Run(world, 2.0f);
    EXPECT_EQ(cameras.GetTutorCamera(1).priority(), 10);
    // At 5.1 s the view is back on the follow camera, but control and the arrow are still held
    // back; both arrive by 5.6 s.
    Run(world, 1.0f);
    EXPECT_EQ(cameras.followCamera->priority(), 10);
    EXPECT_FALSE(Game().CanMove());
    EXPECT_EQ(arrow.Target(), nullptr);
    Run(world, 0.5f);
    EXPECT_TRUE(Game().CanMove());
    EXPECT_EQ(arrow.Target(), &b);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    EXPECT_EQ(cameras.followCamera->frameTarget.Get(), &b); // the camera keeps it in view too

    Report(EMissionType::GetTree); // counted during the run, arrow stays
    // With the report above this makes five, the mission's goal.
    for (int i = 0; i < 4; ++i) {
        Report(EMissionType::GetTree);
    }
    EXPECT_EQ(arrow.Target(), nullptr); // completion hides it
    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_EQ(cameras.followCamera->frameTarget.Get(), nullptr);
}

// A tour and a window never share the screen: a mission done during its tour
// shows its reward once the tour is over, and the next tour runs its full length.
TEST_F(MissionChain, AMissionDoneDuringItsTourShowsItsRewardAfterTheTour) {
    engine::World world;
    AddMissions(world, "Tour",
                json::array({Mission("GetResource", "GetTree", 1, 1, {"stopA", "stopB"}),
                             Mission("GetResource", "GetStone", 5, 1, {"stopB"})}));
    LoadScene(world, SystemsWithMissions("Tour"),
              json::array({Tagged("A", "stopA", {-10, 0, 10}), Tagged("B", "stopB", {12, 0, -6})}));
    CameraController& cameras = *CameraController::Instance();
    const MissionRewardWindow& reward = Hud(world).MissionWindow();
    Run(world, 0.5f);
    Report(EMissionType::GetTree); // done during the first stop
    Run(world, 3.0f);
    EXPECT_FALSE(reward.window->activeSelf()) << "the tour still owns the screen";
    reward.claimButton->Click(); // nothing on offer yet
    EXPECT_EQ(Player().missionIndex, 0);
    ASSERT_TRUE(RunUntil(
        world, [&] { return reward.window->activeSelf(); }, 3));
    EXPECT_EQ(cameras.followCamera->priority(), 10);
    Run(world, 0.7f);
    reward.claimButton->Click();
    Run(world, 1.0f); // the window closes and the second mission starts its tour
    ASSERT_EQ(Player().missionIndex, 1);
    Run(world, 1.9f);
    EXPECT_EQ(cameras.GetTutorCamera(0).priority(), 10);
    EXPECT_EQ(cameras.followCamera->priority(), 0);
    EXPECT_FALSE(Game().CanMove());
    ASSERT_TRUE(RunUntil(
        world, [] { return Game().CanMove(); }, 3));
    EXPECT_EQ(cameras.followCamera->priority(), 10);
}

TEST_F(MissionChain, MissingTourTagsAreReportedAndDoNotStrandThePlayer) {
    engine::World world;
    // Created before LoadScene, because the tour begins during the load and a message written then
    // would otherwise be missed.
    engine::LogCapture capture;
    AddMissions(world, "Tour",
                json::array({Mission("GetResource", "GetTree", 5, 1, {"nowhere"}, "nowhere")}));
    LoadScene(world, SystemsWithMissions("Tour"));
    Run(world, 2.0f);
    // Movement is locked for a tour, so a stop whose tag matches no object must still end with the
    // player free.
    EXPECT_TRUE(Game().CanMove());
    // The escaped quotes are part of the text searched for: the log has to name the tag in
    // quotation marks.
    EXPECT_TRUE(capture.Contains("\"nowhere\""));
    EXPECT_EQ(Game().tutorialArrowComponent->Target(), nullptr);
}

TEST_F(MissionChain, AnalyticsFollowTheChainAndTheTutorialEndsOnce) {
    json water = Mission("Build", "BuildWaterMill1", 1, 50);
    water["description"] = "Build Water Mill";
    water["objectType"] = "WaterMill1";
    water["eventName"] = "build_elevator";
    // Repeats the event name that goes with the end of the tutorial, to show that a second such
    // step does not end it again.
    json again = Mission("Build", "BuildIncome1", 1, 5);
    again["objectType"] = "Income1";
    again["eventName"] = "build_elevator";
    PlayerData stored;
    // Both objects are built in the stored record, so each mission completes as soon as it is
    // taken up and no report is needed.
    stored.buildData.GetObjectData(EObjectType::WaterMill1).Build();
    stored.buildData.GetObjectData(EObjectType::Income1).Build();
    StoreProgress(stored);
    engine::World world;
    AddMissions(world, "Chain", json::array({water, again}));
    LoadScene(world, SystemsWithMissions("Chain"));
    ASSERT_TRUE(Missions(world).RewardOpen());
    // The step number in the event name counts from 1, so the mission at index 0 logs step1. The
    // end of the tutorial is logged between that step and the progression report.
    const std::vector<std::string> firstTakeUp = {"tutorial_started", "progression_start",
                                                  "tutorial_step1_build_elevator", "tutorial_completed",
                                                  "progression_complete"};
    EXPECT_EQ(EventNames(), firstTakeUp);
    const engine::AnalyticsEvent* start = nullptr;
    for (const auto& event : engine::Analytics::Events()) {
        // Keeps the first start event and passes over later ones.
        start =
            event.kind == engine::AnalyticsEventKind::ProgressionStart && start == nullptr ? &event : start;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->level, 1);
    // The mission name is the description in lower case with underscores, "Build Water Mill"
    // giving "build_water_mill", and the reward is sent as text. Comparing vectors also fixes the
    // order of the pairs.
    const std::vector<std::pair<std::string, std::string>> pairs = {{"mission_name", "build_water_mill"},
                                                                    {"mission_reward", "50"}};
    EXPECT_EQ(start->payload->Pairs(), pairs);
    EXPECT_TRUE(Player().tutorCompleted);

    // One second is enough for the window to close and for the second mission to be taken up and
    // completed.
    Hud(world).MissionWindow().claimButton->Click();
    Run(world, 1.0f);
    EXPECT_EQ(Count("tutorial_step2_build_elevator"), 1);
    EXPECT_EQ(Count("tutorial_completed"), 1);
    EXPECT_EQ(Count("tutorial_started"), 1);
    EXPECT_EQ(EventNames().back(), "progression_complete");
}

TEST_F(MissionChain, WireTutorialRunsOnlyOnTheThirdMissionWhilePending) {
    for (const bool pending : {true, false}) {
        SCOPED_TRACE(pending);
        engine::PreferenceStore::Current().DeleteAll();
        engine::SignalHub::Reset(); // a world per case
        PlayerData stored;
        // The index counts from zero, so 2 is the third mission; the two fillers only take up the
        // places before it.
        stored.missionIndex = 2;
        stored.wiresTutor = pending;
        StoreProgress(stored);
        engine::World world;
        const json filler = Mission("GetResource", "GetTree", 1, 1);
        AddMissions(
            world, "Chain",
            json::array({filler, filler, Mission("GetResource", "GetTree", 9, 1, {"s0", "s1", "s2"})}));
        std::vector<std::pair<EObjectType, bool>> wires;
        LoadScene(world, SystemsWithMissions("Chain"),
                  json::array({Tagged("S0", "s0", {1, 0, 1}), Tagged("S1", "s1", {2, 0, 2}),
                               Tagged("S2", "s2", {3, 0, 3})}),
                  0);
        // Attached before the Run below, so it hears the wire signals sent while the tour moves
        // from stop to stop.
        engine::SignalHub::Get<ActivateTutorWire>().AddListener(
            [&wires](EObjectType type, bool connected, bool) { wires.emplace_back(type, connected); });
        Run(world, 7.0f);
        if (pending) {
            // One signal per object, in this order; the third arrives with its flag false, unlike
            // the first two.
            const std::vector<std::pair<EObjectType, bool>> expected = {{EObjectType::WaterMill1, true},
                                                                        {EObjectType::Income1, true},
                                                                        {EObjectType::Exchanger1, false}};
            EXPECT_EQ(wires, expected);
            EXPECT_FALSE(SavedProgress()->wiresTutor);
        } else {
            EXPECT_TRUE(wires.empty());
        }
        // Holds for both cases: the tutorial clears a pending flag, and a flag that was already
        // off stays off.
        EXPECT_FALSE(Player().wiresTutor);
    }
}

TEST_F(MissionChain, AfterTheLastClaimReportsAreNotHeard) {
    {
        engine::World world;
        AddMissions(world, "One", json::array({Mission("GetResource", "GetTree", 1, 3)}));
        LoadScene(world, SystemsWithMissions("One"));
        Report(EMissionType::GetTree);
        Hud(world).MissionWindow().claimButton->Click();
        Run(world, 1.0f);
        EXPECT_EQ(Missions(world).CurrentMission(), nullptr);
        EXPECT_FALSE(Missions(world).Subscribed());
        Report(EMissionType::GetTree);
        EXPECT_EQ(Player().missionValue, 0);
        EXPECT_EQ(Player().missionIndex, 1);
    }
    // An empty list is a chain over from the start: quietly, with no banner.
    engine::PreferenceStore::Current().DeleteAll();
    engine::SignalHub::Reset();
    engine::World world;
    engine::LogCapture capture;
    AddMissions(world, "None", json::array());
    LoadScene(world, SystemsWithMissions("None"));
    EXPECT_EQ(Missions(world).CurrentMission(), nullptr);
    EXPECT_FALSE(Missions(world).Subscribed());
    const engine::GameObject& banner = *Hud(world).MissionTitle().window;
    EXPECT_TRUE(!banner.activeInHierarchy() || banner.transform().localScale() == engine::Vec3{0}) << "banner shown";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
    EXPECT_TRUE(Game().CanMove());
}

TEST_F(MissionChain, ShippedListLoadsAndStartsWithTheFirstMission) {
    engine::World world;
    LoadScene(world);
    const MissionsConfig& config = world.content().GetAsset<MissionsConfig>("Missions");
    ASSERT_GE(config.missions.size(), 13u);
    // Compares pointers: the current mission is the config's own entry, not a copy of it.
    EXPECT_EQ(Missions(world).CurrentMission(), config.GetMission(0));
    // One past the last index gives null, so reaching the end of the list needs no special entry.
    EXPECT_EQ(config.GetMission(static_cast<int>(config.missions.size())), nullptr);
    int elevatorSteps = 0;
    for (const MissionObject& mission : config.missions) {
        elevatorSteps += mission.eventName == "build_elevator" ? 1 : 0;
        // A tour takes one tutor camera per stop, so a mission with more stops than cameras could
        // not be shown in full.
        EXPECT_LE(mission.cameraTargets.size(), CameraController::Instance()->tutorCameras.size());
    }
    EXPECT_EQ(elevatorSteps, 1);
    EXPECT_EQ(config.GetMission(2)->cameraTargets.size(), 3u); // the wire tutorial's tour
}

} // namespace
