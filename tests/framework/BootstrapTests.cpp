/*
 * Drives the start-up and the state machine of Bootstrap and compares the order of system hooks
 * with a journal. A test builds a bootstrap with a launch list, attaches recording systems to
 * states, then runs frames: the first one performs the start-up, later ones forward updates to the
 * current state. State changes made from code take effect during the call, so the journal can be
 * read without another frame. Failed start-ups are recognised by the log, an empty journal and the
 * absence of a current state.
 */
#include "FrameworkFixture.h"
#include "framework/SystemHooks.h"

namespace fwtest {
namespace {

using Corvel::Bootstrap;
using Strings = std::vector<std::string>;

class BootstrapTest : public FrameworkTest {};

TEST_F(BootstrapTest, LaunchListRunsLoadingThenStaysInGame) {
    auto& bootstrap = MakeBootstrap({GameStateID::Loading, GameStateID::Game});
    // The systems in a test need different Rec numbers, since two systems of one class stop the
    // start-up.
    AddSystemObject<Rec<1>>("L", MakeState(GameStateID::Loading));
    AddSystemObject<Rec<2>>("G", MakeState(GameStateID::Game));
    std::vector<GameStateID> entered, exited;
    Strings currentDuringEnter;
    bootstrap.StateEnterEvent.Subscribe([&](GameStateID id) {
        entered.push_back(id);
        // CurrentState is null during the first enter event, so it is tested before the ID is
        // read. The event fires before the switch, which is why entering Game still reports
        // Loading.
        currentDuringEnter.push_back(
            bootstrap.CurrentState() ? Corvel::ToString(bootstrap.GetCurrentGamestateID()) : "none");
    });
    bootstrap.StateExitEvent.Subscribe([&](GameStateID id) { exited.push_back(id); });

    Frame(0.05f); // long enough for physics steps: none may reach a system in the start-up frame
    // GameStart reaches the systems of both states before any Init. Init then waits until its own
    // state is entered, so G:Init comes after L:Exit.
    EXPECT_EQ(Journal(),
              (Strings{"L:GameStart", "G:GameStart", "L:Init", "L:Enter", "L:Exit", "G:Init", "G:Enter"}));
    EXPECT_EQ(entered, (std::vector{GameStateID::Loading, GameStateID::Game}));
    EXPECT_EQ(exited, (std::vector{GameStateID::Loading}));
    EXPECT_EQ(currentDuringEnter, (Strings{"none", "Loading"}));
    EXPECT_EQ(bootstrap.GetCurrentGamestateID(), GameStateID::Game);
    EXPECT_EQ(bootstrap.GetLastGamestateID(), GameStateID::Loading);

    Journal().clear();
    // One physics step fits in this frame. Loading has been left, so L receives nothing.
    Frame(0.02f);
    EXPECT_EQ(Journal(), (Strings{"G:FixedUpdate", "G:Update", "G:LateUpdate"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(BootstrapTest, ReenteringTheCurrentStateSkipsInit) {
    auto& bootstrap = MakeBootstrap({GameStateID::Game});
    AddSystemObject<Rec<1>>("G", MakeState(GameStateID::Game));
    Frame();
    Journal().clear();
    // Exit and Enter run even though the state stays the same, and the last state becomes Game
    // too, because that is the state just left.
    bootstrap.ChangeGameState(GameStateID::Game);
    EXPECT_EQ(Journal(), (Strings{"G:Exit", "G:Enter"}));
    EXPECT_EQ(bootstrap.GetLastGamestateID(), GameStateID::Game);
}

TEST_F(BootstrapTest, JoinedSubstatesInitOnceAndRunAroundTheState) {
    auto& bootstrap = MakeBootstrap({GameStateID::Game});
    AddSystemObject<Rec<1>>("B", MakeState(GameStateID::Loading));
    auto& game = MakeState(GameStateID::Game);
    game.useAdditionalStates = true;
    // Order around Game: Loading's systems first, Game's own next, Pause's last. This gives B, A,
    // C for both Init and Update.
    game.additionalStatesInTheBegining = {GameStateID::Loading};
    game.additionalStatesInTheEnd = {GameStateID::Pause};
    AddSystemObject<Rec<2>>("A", game);
    auto& pause = MakeState(GameStateID::Pause);
    // Joining is not transitive: Pause's own substate does not run with Game.
    pause.useAdditionalStates = true;
    pause.additionalStatesInTheEnd = {GameStateID::Menu};
    AddSystemObject<Rec<3>>("C", pause);
    AddSystemObject<Rec<4>>("M", MakeState(GameStateID::Menu));

    Frame();
    EXPECT_EQ(Calls("Init"), (Strings{"B:Init", "A:Init", "C:Init"}));
    // Joined states share Init and Update with Game, but Enter goes to Game's own systems alone.
    EXPECT_EQ(Calls("Enter"), (Strings{"A:Enter"}));
    Journal().clear();
    Frame();
    EXPECT_EQ(Calls("Update"), (Strings{"B:Update", "A:Update", "C:Update"}));

    // Entering a joined state later does not repeat its init, which ran already.
    Journal().clear();
    bootstrap.ChangeGameState(GameStateID::Loading);
    // Exit likewise reaches only A, although B and C were running with it.
    EXPECT_EQ(Journal(), (Strings{"A:Exit", "B:Enter"}));
}

TEST_F(BootstrapTest, OnlyHooksWithTheirOwnBodyAreCalled) {
    // Hooks are worked out per class at compile time, so a wrong mask fails the build instead of
    // the test run.
    static_assert(Corvel::HooksOf<InitOnly>() == Corvel::HookInit);
    static_assert(Corvel::HooksOf<Rec<1>>() == 0x1FF); // all nine, declared by a class in between
    MakeBootstrap({GameStateID::Game});
    auto& game = MakeState(GameStateID::Game);
    AddSystemObject<InitOnly>("I", game);
    AddSystemObject<Rec<1>>("R", game);
    Frame();
    // The start-up frame delivers Init but no Update, so a second frame is needed for the Update
    // check below.
    Frame();
    auto* state = Bootstrap::Instance()->CurrentState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Systems().size(), 2u);
    EXPECT_EQ(state->data().UpdatingSystems.size(), 1u);
    EXPECT_EQ(state->data().TickingSystems.size(), 1u);
    EXPECT_EQ(Calls("Init"), (Strings{"I:Init", "R:Init"}));
    EXPECT_EQ(Calls("Update"), (Strings{"R:Update"}));
}

TEST_F(BootstrapTest, EmptyLaunchListLeavesNoStateAndForwardsNothing) {
    auto& bootstrap = MakeBootstrap({});
    AddSystemObject<Rec<1>>("G", MakeState(GameStateID::Game));
    Frame();
    Frame();
    EXPECT_EQ(bootstrap.CurrentState(), nullptr);
    // GameStart does not depend on a state being entered, so it arrives even with nothing to
    // launch.
    EXPECT_EQ(Journal(), (Strings{"G:GameStart"}));
    // With no state ever left there is no ID to return, and the call throws instead of giving a
    // default.
    EXPECT_THROW(bootstrap.GetLastGamestateID(), std::logic_error);
}

TEST_F(BootstrapTest, ChangingToAStateThatDoesNotExistKeepsTheOldOne) {
    auto& bootstrap = MakeBootstrap({GameStateID::Game});
    AddSystemObject<Rec<1>>("G", MakeState(GameStateID::Game));
    Frame();
    Journal().clear();
    EXPECT_THROW(bootstrap.ChangeGameState(GameStateID::Shop), std::out_of_range);
    // Exit has already run when the lookup of Shop throws. Game stays current and gets no second
    // Enter, so a caller that catches the exception continues with a state whose systems were told
    // to exit.
    EXPECT_EQ(Journal(), (Strings{"G:Exit"}));
    EXPECT_EQ(bootstrap.GetCurrentGamestateID(), GameStateID::Game);
    // A class without a system throws here too; GetSystem does not report it with null.
    EXPECT_THROW(bootstrap.GetSystem<InitOnly>(), std::out_of_range);
    EXPECT_NE(bootstrap.GetSystem<Rec<1>>(), nullptr);
}

TEST_F(BootstrapTest, TwoSystemsOfOneClassEndTheStartUp) {
    auto& bootstrap = MakeBootstrap({GameStateID::Game});
    auto& game = MakeState(GameStateID::Game);
    AddSystemObject<Rec<1>>("G1", game);
    AddSystemObject<Rec<1>>("G2", game);
    Frame();
    // The second frame shows that the failed start-up is not tried again: the error count stays at
    // 1.
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("two game systems of the class Rec<1>"));
    EXPECT_EQ(bootstrap.fsm, nullptr); // no installer ran
    EXPECT_EQ(bootstrap.CurrentState(), nullptr);
    // Not even GameStart was sent, so the duplicate is found before any hook runs.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(BootstrapTest, StartUpNeedsThePlayerDataInstaller) {
    // Put together by hand instead of with MakeBootstrap, so the object has a GameStateInstaller
    // but nothing that supplies PlayerData.
    auto& o = world.scene().CreateObject("Bootstrap");
    auto& bootstrap = o.AddComponent<Bootstrap>();
    o.AddComponent<Corvel::GameStateInstaller>().firstGameState = GameStateID::Game;
    AddSystemObject<Rec<1>>("G", MakeState(GameStateID::Game));
    Frame();
    EXPECT_TRUE(log.Contains("nothing of the class PlayerData"));
    EXPECT_EQ(bootstrap.CurrentState(), nullptr);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(BootstrapTest, SaveGameWithoutSubscriberDoesNothingAndEventsAreMulticast) {
    auto& o = world.scene().CreateObject("Bootstrap");
    auto& bootstrap = o.AddComponent<Bootstrap>();
    // No frame has run and nobody listens; the call must simply return.
    bootstrap.SaveGame();
    int calls = 0;
    auto count = [&] { ++calls; };
    auto first = bootstrap.SaveEvent.Subscribe(count);
    // The same callable subscribed twice counts as two subscriptions, and the value returned by
    // Subscribe removes just one. One save gives 2 calls, and the save after Unsubscribe adds 1,
    // making 3.
    bootstrap.SaveEvent.Subscribe(count);
    bootstrap.SaveGame();
    EXPECT_EQ(calls, 2);
    bootstrap.SaveEvent.Unsubscribe(first);
    bootstrap.SaveGame();
    EXPECT_EQ(calls, 3);
}

TEST_F(BootstrapTest, DuplicateSingletonsKeepTheFirstActiveOne) {
    struct Case {
        bool duplicateActive;
        size_t errors;
        size_t bootstraps;
    };
    // An active duplicate is logged and removed, leaving 1. An inactive one does not wake, so it
    // causes no error and both remain.
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 2}}) {
        SCOPED_TRACE(c.duplicateActive);
        // A new world and a new log capture per case keep objects and error counts from carrying
        // over.
        engine::World local;
        engine::LogCapture capture;
        auto& first = local.scene().CreateObject("B1");
        auto& second = local.scene().CreateObject("B2");
        // Must come before the component is added and the batch ends, since the active flag
        // decides whether the duplicate wakes.
        second.SetActive(c.duplicateActive);
        // Content loading creates both before either wakes.
        local.scene().BeginBatch();
        first.AddComponent<Bootstrap>();
        second.AddComponent<Bootstrap>();
        local.scene().EndBatch();
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), c.errors);
        if (c.errors != 0) {
            EXPECT_TRUE(capture.Contains(
                "Found duplicate Singleton in scene hierarchy. Type of: Bootstrap and GO name: B2!"));
        }
        // Passing true includes inactive objects; without it the second case would not count B2.
        EXPECT_EQ(local.scene().FindObjectsOfType<Bootstrap>(true).size(), c.bootstraps);
        EXPECT_EQ(&Bootstrap::Instance()->gameObject(), &first);
    }
}

} // namespace
} // namespace fwtest
