/*
 * Checks how the UI manager opens and closes screens as game states change, and how state
 * components gather the systems below them. Screen tests create their screens before Start,
 * because the manager registers them during the start-up frame; later changes go through the
 * bootstrap or the manager's static calls. Assembly tests build a tree of objects, run one frame
 * and read back the collected names, the journal or the state reached. Where a test loops over
 * cases, each case gets its own world so that no objects carry over.
 */
#include "FrameworkFixture.h"
#include "framework/UIScreen.h"

namespace fwtest {
namespace {

using Corvel::Bootstrap;
using Corvel::UIManager;
using Strings = std::vector<std::string>;

// Counts its opens and closes, and its registration.
class CountingScreen : public Corvel::UIScreen {
public:
    // These count calls, not visible changes: closing a screen that is already closed still adds
    // one.
    int opens = 0, closes = 0, subscribes = 0;
    void Open() override {
        ++opens;
        // The base call does the real opening, so IsOpen can be checked alongside the counters.
        UIScreen::Open();
    }
    void Close() override {
        ++closes;
        UIScreen::Close();
    }
    void Subscribe() override { ++subscribes; }
};
class OtherScreen : public Corvel::UIScreen {};

class ScreenTest : public FrameworkTest {
protected:
    template <class T> T& Screen(const std::string& name, bool withState, std::vector<GameStateID> states) {
        auto& o = world.scene().CreateObject(name);
        // The child serves as the panel and has to exist before the screen component is added.
        world.scene().CreateObject(name + "Panel", &o.transform());
        auto& s = o.AddComponent<T>();
        s.shouldOpenWithState = withState;
        s.statesToOpenWith = std::move(states);
        // Fields are authored before creation in a scene file; redo the creation step here.
        s.Awake();
        return s;
    }
    // Creates both states whatever the launch list names, then runs the start-up frame. Screens
    // made after this call would miss the manager's registration.
    void Start(std::vector<GameStateID> launch) {
        world.scene().CreateObject("UI").AddComponent<UIManager>();
        MakeBootstrap(std::move(launch));
        MakeState(GameStateID::Loading);
        MakeState(GameStateID::Game);
        Frame();
    }
};

TEST_F(ScreenTest, StateChangesOpenListedScreensAndCloseAll) {
    auto& counted = Screen<CountingScreen>("Hud", true, {GameStateID::Game});
    auto& plain = Screen<Corvel::UIScreen>("Plain", true, {GameStateID::Game});
    auto& off = Screen<OtherScreen>("Off", false, {GameStateID::Game});
    Start({GameStateID::Loading, GameStateID::Game});

    EXPECT_TRUE(counted.IsOpen());
    EXPECT_TRUE(plain.IsOpen()); // opened by state like any other
    EXPECT_FALSE(off.IsOpen());
    EXPECT_EQ(counted.subscribes, 1);
    EXPECT_EQ(UIManager::ScreensByType().size(), 2u); // the plain screen is not registered by class
    EXPECT_EQ(UIManager::GetUIScreen<CountingScreen>(), &counted);
    // Asking for a class that is not registered throws, whereas OpenScreen for such a class does
    // nothing.
    EXPECT_THROW(UIManager::GetUIScreen<Corvel::UIScreen>(), std::out_of_range);
    // Start closes all, leaving Loading closes all again, entering Game opens.
    EXPECT_EQ(counted.closes, 2);
    EXPECT_EQ(counted.opens, 1);

    // Changing to the state that is already current still leaves and enters it: closes go from 2
    // to 3 and opens from 1 to 2.
    Bootstrap::Instance()->ChangeGameState(GameStateID::Game);
    EXPECT_EQ(counted.closes, 3);
    EXPECT_EQ(counted.opens, 2);
    EXPECT_TRUE(counted.IsOpen());

    UIManager::CloseScreen<CountingScreen>();
    EXPECT_FALSE(counted.IsOpen());
    // Opening by class ignores the state settings, so a screen that no state opens can still be
    // shown by hand.
    UIManager::OpenScreen<OtherScreen>();
    EXPECT_TRUE(off.IsOpen());
    UIManager::OpenScreen<Corvel::UIScreen>(); // not registered: nothing
}

TEST_F(ScreenTest, OpeningHidesAndClosingShowsTheListedElements) {
    auto& screen = Screen<OtherScreen>("S", false, {});
    auto& hidden = world.scene().CreateObject("Joystick");
    auto& shown = world.scene().CreateObject("Hint");
    // Starts inactive, so that the later check proves Close switched it on.
    shown.SetActive(false);
    screen.elementsToHideOnOpen = {&hidden};
    screen.elementsToShowOnHide = {&shown};
    // The authoring switches stay off: the lists apply regardless.
    screen.Open();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(screen.IsOpen());
    screen.Close();
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(screen.IsOpen());
}

TEST_F(ScreenTest, TwoScreensOfOneClassEndTheManagerStart) {
    auto& first = Screen<OtherScreen>("A", true, {GameStateID::Game});
    Screen<OtherScreen>("B", true, {GameStateID::Game});
    // The duplicate class stops the manager's start before it has registered, closed or subscribed
    // anything, while the bootstrap itself carries on.
    Start({GameStateID::Game});
    EXPECT_TRUE(log.Contains("two screens of the class OtherScreen"));
    EXPECT_TRUE(UIManager::ScreensByType().empty());
    // A screen's panel is active from creation, so it stays open when nothing closes it.
    EXPECT_TRUE(first.IsOpen());                                // never closed nor opened by the manager
    EXPECT_EQ(Bootstrap::Instance()->itemsToInject.size(), 3u); // config, registry, progress
    // Without a subscriber here, entering a state no longer reaches the manager.
    EXPECT_FALSE(Bootstrap::Instance()->StateEnterEvent.HasSubscribers());
}

TEST_F(ScreenTest, PanelFromChildNeedsAChild) {
    auto& o = world.scene().CreateObject("Bare");
    // The message appears as soon as the component is added; no frame is needed.
    o.AddComponent<Corvel::UIScreen>();
    EXPECT_TRUE(log.Contains("has no children"));
}

class AssemblyTest : public FrameworkTest {};

TEST_F(AssemblyTest, StatesCollectActiveSystemsDepthFirstOnePerObject) {
    MakeBootstrap({GameStateID::Game});
    auto& game = MakeState(GameStateID::Game);
    // A system on the state's own object counts as well and comes first in the list.
    auto& own = Corvel::AddSystem<Rec<1>>(game.gameObject());
    auto& parent = AddSystemObject<Rec<2>>("P", game);
    AddSystemObject<Rec<3>>("Child", parent);
    Corvel::AddSystem<Rec<4>>(parent.gameObject()); // second system on one object: not collected
    auto& off = AddSystemObject<Rec<5>>("Off", game);
    // Switching the object off removes its whole branch from the walk, so neither "Off" nor
    // "BelowOff" is collected.
    off.gameObject().SetActive(false);
    AddSystemObject<Rec<6>>("BelowOff", off);
    // An inner state component does not stop the walk.
    auto& inner = MakeState(GameStateID::Pause, &game.transform());
    // Lies below both Game and Pause, so both states list it.
    AddSystemObject<Rec<7>>("Inner", inner);
    auto& empty = MakeState(GameStateID::Menu);
    Frame();

    EXPECT_EQ(game.systemNames, (Strings{"Rec<1>", "Rec<2>", "Rec<3>", "Rec<7>"}));
    EXPECT_EQ(inner.systemNames, (Strings{"Rec<7>"}));
    // A state without systems is still created, which makes three in all: Game, Pause and Menu.
    EXPECT_TRUE(empty.GetState()->Systems().empty());
    EXPECT_EQ(Bootstrap::Instance()->fsm->GetAllStates().size(), 3u);
    // Follows the order of collection. Inner is in two lists but initialises once, as Game is the
    // one state launched.
    EXPECT_EQ(Calls("Init"), (Strings{"StateGame:Init", "P:Init", "Child:Init", "Inner:Init"}));
    (void)own;
}

TEST_F(AssemblyTest, UseArrayChoosesTheLaunchList) {
    struct Case {
        bool useArray;
        GameStateID current;
    };
    // Both settings are filled with different states, so the state reached shows which of them was
    // used.
    for (const Case& c : {Case{false, GameStateID::Loading}, Case{true, GameStateID::Game}}) {
        SCOPED_TRACE(c.useArray);
        engine::World local;
        auto& o = local.scene().CreateObject("Bootstrap");
        auto& b = o.AddComponent<Bootstrap>();
        auto& installer = o.AddComponent<Corvel::GameStateInstaller>();
        installer.useArray = c.useArray;
        installer.firstGameState = GameStateID::Loading;
        installer.gameStatesOrder = {GameStateID::Game};
        o.AddComponent<Corvel::PlayerDataInstaller>();
        for (GameStateID id : {GameStateID::Loading, GameStateID::Game}) {
            local.scene().CreateObject("S").AddComponent<Corvel::GameStateComponent>().id = id;
        }
        local.Tick(1.0f / 60);
        EXPECT_EQ(b.GetCurrentGamestateID(), c.current);
        // Either way the launch list ends up with one entry: the single first state, or the
        // array's one element.
        EXPECT_EQ(b.launchStates.size(), 1u);
    }
}

TEST_F(AssemblyTest, DuplicateOrMissingStateIdsEndTheStartUp) {
    struct Case {
        std::vector<GameStateID> ids;
        std::vector<GameStateID> joined;
        const char* error;
    };
    // In the second case Game asks to be joined with Shop, but no component in the scene has that
    // id.
    const Case cases[] = {
        {{GameStateID::Game, GameStateID::Game}, {}, "two game state components with the id Game"},
        {{GameStateID::Game}, {GameStateID::Shop}, "no state under the key Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        engine::World local;
        engine::LogCapture capture;
        auto& o = local.scene().CreateObject("Bootstrap");
        auto& b = o.AddComponent<Bootstrap>();
        o.AddComponent<Corvel::GameStateInstaller>().firstGameState = GameStateID::Game;
        o.AddComponent<Corvel::PlayerDataInstaller>();
        for (GameStateID id : c.ids) {
            auto& s = local.scene().CreateObject("S").AddComponent<Corvel::GameStateComponent>();
            s.id = id;
            // The switch is turned on just for the case that lists states to join, so the
            // duplicate case fails on its ids alone.
            s.useAdditionalStates = !c.joined.empty();
            s.additionalStatesInTheEnd = c.joined;
        }
        local.Tick(1.0f / 60);
        EXPECT_TRUE(capture.Contains(c.error));
        // Start-up ended before any state was entered, although firstGameState names one that
        // exists in the scene.
        EXPECT_EQ(b.CurrentState(), nullptr);
    }
}

} // namespace
} // namespace fwtest
