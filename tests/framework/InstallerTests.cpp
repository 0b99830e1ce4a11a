#include "FrameworkFixture.h"
#include "engine/camera/Camera.h"
#include "framework/CameraInstaller.h"
#include "framework/GameSystem.h"
#include "framework/SaveExtension.h"
#include "framework/UIScreen.h"

#include <cmath>
#include <regex>

namespace fwtest {
namespace {

using Corvel::Bootstrap;

// The two classes differ in type alone, which is what injection matches on.
class ScreenA : public Corvel::UIScreen {};
class ScreenB : public Corvel::UIScreen {};

// A base system whose own injection points its subclass inherits.
class BaseWithScreen : public Corvel::GameSystemWithScreen<ScreenA> {
public:
    // Declared as the base type, so a ScreenA and a ScreenB both fit it and the later item wins.
    Corvel::UIScreen* anyScreen = nullptr;
    void DeclareInjections(Corvel::Injector& in) override {
        // Each override calls its parent first; without that call the inherited typed screen would
        // not be declared and would stay unset.
        GameSystemWithScreen::DeclareInjections(in);
        in.Field(anyScreen);
    }
    ScreenA* Screen() const { return screen.Get(); }
};

class Injected : public BaseWithScreen {
public:
    // Has the same type as the inherited player field, which shows that one item fills every
    // declared field it fits, not just the first.
    Corvel::PlayerData* ownRecord = nullptr;
    const Corvel::GameConfig* ownConfig = nullptr;
    void DeclareInjections(Corvel::Injector& in) override {
        BaseWithScreen::DeclareInjections(in);
        in.Field(ownRecord);
        in.Field(ownConfig);
    }
    Corvel::PlayerData* Player() const { return player; }
    const Corvel::GameConfig* Config() const { return config; }
    Corvel::GameData* Game() const { return game; }
};

class InjectionTest : public FrameworkTest {};

// A screen looks for its panel among the children when it is created, so the child is made before
// the caller adds the screen component.
engine::GameObject& WithPanel(engine::World& world, const std::string& name) {
    auto& o = world.scene().CreateObject(name);
    world.scene().CreateObject(name + "Panel", &o.transform());
    return o;
}

TEST_F(InjectionTest, EveryDeclaredFieldGetsTheLastMatchingItem) {
    Corvel::GameConfig authored, extra;
    world.scene().CreateObject("UI").AddComponent<Corvel::UIManager>();
    auto& a = WithPanel(world, "A").AddComponent<ScreenA>();
    auto& b = WithPanel(world, "B").AddComponent<ScreenB>();
    WithPanel(world, "Plain").AddComponent<Corvel::UIScreen>();
    auto& bootstrap = MakeBootstrap({GameStateID::Game});
    // Has to be set before the frame, because start-up collects the items to inject.
    bootstrap.config = &authored;
    auto& game = MakeState(GameStateID::Game);
    auto& system = AddSystemObject<Injected>("S", game);
    auto& outside = Corvel::AddSystem<Rec<1>>(world.scene().CreateObject("NoState"));
    auto* injections = bootstrap.gameObject().GetComponent<Corvel::InjectionsInstaller>();
    // A null entry is left out of the item list. The expected five are two typed screens, the
    // config, the registry and the progress record.
    injections->additionalInjections = {nullptr};
    Frame();

    // Typed screens first, then config, registry and progress; the plain screen is not offered.
    ASSERT_EQ(bootstrap.itemsToInject.size(), 5u);
    EXPECT_EQ(bootstrap.itemsToInject[0], &a);
    EXPECT_EQ(bootstrap.itemsToInject[1], &b);
    EXPECT_EQ(bootstrap.itemsToInject[2], &authored);
    EXPECT_EQ(system.Screen(), &a);
    EXPECT_EQ(system.anyScreen, &b); // base class field shared by both screens: the last one
    EXPECT_EQ(system.Player(), bootstrap.PlayerData());
    EXPECT_EQ(system.ownRecord, bootstrap.PlayerData());
    EXPECT_EQ(system.Game(), bootstrap.GameData());
    EXPECT_EQ(system.Config(), &authored);
    EXPECT_NE(bootstrap.PlayerData(), nullptr);
    // A system in no state is still injected.
    EXPECT_EQ(outside.Player(), bootstrap.PlayerData());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // An additional configuration asset replaces the authored one.
    std::vector<Corvel::GameSystem*> systems{&system};
    // The null in the middle is skipped, and extra wins because it comes after authored.
    std::vector<engine::Object*> items{&authored, nullptr, &extra};
    // Works on the given lists alone and overwrites fields that the start-up has already filled.
    Corvel::InjectionsInstaller::Process(systems, items);
    EXPECT_EQ(system.Config(), &extra);
    EXPECT_EQ(system.ownConfig, &extra);
}

class PersistenceTest : public FrameworkTest {
protected:
    // The returned record belongs to the bootstrap in the fixture's world, so the reference stays
    // usable while further worlds are created.
    Corvel::PlayerData& Launch() {
        auto& bootstrap = MakeBootstrap({GameStateID::Game});
        MakeState(GameStateID::Game);
        Frame();
        return *bootstrap.PlayerData();
    }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
};

TEST_F(PersistenceTest, FirstLaunchWritesOnlyAtTheFirstSaveAndReloadsEqual) {
    auto& first = Launch();
    EXPECT_EQ(first, Corvel::PlayerData{});
    EXPECT_FALSE(Store().HasKey("saveKey"));
    first.coins = 77;
    first.levels = {3, 4};
    Bootstrap::Instance()->SaveGame();
    const std::string text = Store().GetString("saveKey");
    EXPECT_FALSE(text.empty());
    Bootstrap::Instance()->SaveEvent.Invoke();
    EXPECT_EQ(Store().GetString("saveKey"), text);

    // A new scene loads the record the last one saved.
    engine::World next;
    Bootstrap* b = &next.scene().CreateObject("Bootstrap").AddComponent<Bootstrap>();
    b->gameObject().AddComponent<Corvel::PlayerDataInstaller>();
    next.Tick(1.0f / 60);
    ASSERT_NE(b->PlayerData(), nullptr);
    EXPECT_EQ(*b->PlayerData(), first);
    // Each load is a record of its own, read from the store.
    Corvel::PlayerData* loaded = b->gameObject().GetComponent<Corvel::PlayerDataInstaller>()->Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, b->PlayerData());
    EXPECT_EQ(*loaded, first);
}

TEST_F(PersistenceTest, DamagedSaveIsKeptAsideAndAFreshRecordUsed) {
    // Each round has its own world and log capture, so one error is expected per round, while the
    // store is shared by all rounds.
    for (const std::string damaged : {"not base64 at all", "AAAA", ""}) {
        SCOPED_TRACE(damaged);
        engine::World local;
        engine::LogCapture capture;
        Store().SetString("saveKey", damaged);
        auto& b = local.scene().CreateObject("Bootstrap").AddComponent<Bootstrap>();
        b.gameObject().AddComponent<Corvel::PlayerDataInstaller>();
        local.Tick(1.0f / 60);
        ASSERT_NE(b.PlayerData(), nullptr);
        EXPECT_EQ(*b.PlayerData(), Corvel::PlayerData{});
        ASSERT_EQ(capture.Count(engine::LogLevel::Error), 1u);
        const std::string line = capture.Texts(engine::LogLevel::Error)[0];
        std::smatch m;
        // The number in the key is not known beforehand, so the key is read out of the log line.
        // Both saveKey.damaged.17 and saveKey.damaged.17-2 would match.
        ASSERT_TRUE(std::regex_search(line, m, std::regex("\"(saveKey\\.damaged\\.[0-9]+(-[0-9]+)?)\"")));
        // The fallback differs from all the damaged texts, so an absent key cannot pass for a kept
        // copy.
        EXPECT_EQ(Store().GetString(m[1].str(), "<missing>"), damaged);
    }
}

TEST_F(PersistenceTest, SaveExtensionRoundTripsPlainRecords) {
    Corvel::SaveExtension::Save(std::vector<int>{1, 2, 3}, "numbers");
    EXPECT_EQ(Corvel::SaveExtension::Load("numbers", std::vector<int>{}), (std::vector<int>{1, 2, 3}));
    // The second argument is what Load returns when the key does not exist.
    EXPECT_EQ(Corvel::SaveExtension::Load("absent", std::vector<int>{9}), (std::vector<int>{9}));
}

class CameraTest : public FrameworkTest {
protected:
    // A 1080x2340 screen has a ratio of about 0.4615, narrower than the 0.5625 of the 1080x1920
    // design size.
    CameraTest() : FrameworkTest(engine::WorldOptions{1, {}, 1080, 2340}) {}

    Corvel::CameraInstaller& Installer(engine::Camera& camera) {
        auto& installer = world.scene().CreateObject("Cameras").AddComponent<Corvel::CameraInstaller>();
        installer.scaleFOV = true;
        installer.targetResolution = {1080, 1920};
        installer.cameras = {&camera};
        return installer;
    }
    engine::Camera& MakeCamera(float fov) {
        auto& c = world.scene().CreateObject("Camera").AddComponent<engine::Camera>();
        c.fieldOfView = fov;
        return c;
    }
};

TEST_F(CameraTest, TallScreenKeepsTheDesignHorizontalAngle) {
    auto& camera = MakeCamera(60);
    Installer(camera).Process();
    // The half angle's tangent grows by the ratio of the aspects: tan 30° is 0.577, times 0.5625 /
    // 0.4615 gives 0.704, whose angle is 35.1°, or about 70.3° in full.
    EXPECT_NEAR(camera.fieldOfView, 70.3f, 0.05f);
    const float screenAspect = 1080.0f / 2340.0f;
    // Turns the vertical angle back into a horizontal one. 60° at the design ratio of 0.5625 spans
    // about 36° across, and the fitted camera must span the same.
    const float horizontal = 2 * std::atan(std::tan(camera.fieldOfView * 0.0174532924f / 2) * screenAspect);
    EXPECT_NEAR(horizontal * 57.2957802f, 36.0f, 0.05f);
    EXPECT_TRUE(log.Contains("Current screen size is 1080x2340. Aspect ratio is 0.4615385"));
}

TEST_F(CameraTest, ClampAppliesToTheDesignRatio) {
    struct Case {
        engine::Vec2 target;
        float designAspect;
    };
    // 1080/1920 is 0.5625 and lies inside the clamp; 1440/1920 is 0.75 and drops to 0.6; 900/1920
    // is about 0.469 and rises to 0.5. The screen's own 0.4615 is below the range too, yet it is
    // used unclamped.
    for (const Case& c : {Case{{1080, 1920}, 0.5625f}, Case{{1440, 1920}, 0.6f}, Case{{900, 1920}, 0.5f}}) {
        SCOPED_TRACE(c.designAspect);
        auto& camera = MakeCamera(60);
        auto& installer = Installer(camera);
        installer.clampAspectRatio = true;
        installer.screenRatioClamp = {0.5f, 0.6f};
        installer.targetResolution = c.target;
        installer.Process();
        EXPECT_FLOAT_EQ(camera.fieldOfView,
                        Corvel::CameraInstaller::FitAngle(60, c.designAspect, 1080.0f / 2340));
    }
}

TEST_F(CameraTest, SwitchedOffOrAddedTwiceOnlyLogs) {
    auto& camera = MakeCamera(60);
    auto& ortho = MakeCamera(60);
    ortho.orthographic = true;
    ortho.orthographicSize = 5;
    auto& installer = Installer(camera);
    installer.scaleFOV = false;
    installer.Process();
    // With scaling off, neither call may touch the camera, hence the exact comparison with 60
    // below.
    installer.Resize();
    EXPECT_TRUE(log.Contains("Resize is disabled in Installer's settings"));
    EXPECT_EQ(camera.fieldOfView, 60);

    installer.scaleFOV = true;
    installer.Process();
    // The camera is already in the installer's list, so this second addition is reported in the
    // log.
    installer.AddCamera(camera, true);
    EXPECT_TRUE(log.Contains("Camera was already added"));
    installer.AddCamera(ortho, true);
    // Added after Process, yet fitted without another call to it. An orthographic camera has its
    // size changed, from 5 to about 6.09, and keeps its field of view.
    EXPECT_FLOAT_EQ(ortho.orthographicSize, Corvel::CameraInstaller::FitAngle(5, 0.5625f, 1080.0f / 2340));
    EXPECT_EQ(ortho.fieldOfView, 60);
}

} // namespace
} // namespace fwtest
