#include "FrameworkFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/Content.h"
#include "framework/FrameworkDump.h"
#include "framework/UIScreen.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace fwtest {
namespace {

using Corvel::Bootstrap;

class DemoHudScreen : public Corvel::UIScreen {};

// Fills the registry the gameplay systems read.
class DemoLoadingSystem : public Corvel::GameSystem {
public:
    void OnInit() override { game->registered = 3; }
};

class DemoCounterSystem : public Corvel::GameSystem {
public:
    int seenRegistry = -1;
    int updates = 0;
    void OnInit() override {
        seenRegistry = game->registered;
        player->coins += 1;
        Bootstrap::Instance()->SaveGame();
    }
    void OnUpdate() override { ++updates; }
};

class DemoHudSystem : public Corvel::GameSystemWithScreen<DemoHudScreen> {
public:
    DemoHudScreen* Screen() const { return screen.Get(); }
    int ends = 0;
    void OnGameEnd() override { ++ends; }
};

// A content folder holding only the demo scene, so that the game's own
// assets (whose types this test does not register) stay out of it.
engine::WorldOptions DemoContent() {
    // One folder per test: ctest runs the tests of this file side by side.
    const auto root = std::filesystem::temp_directory_path() /
                      ("millstead_fw_demo_content_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "scenes");
    // The scene lives beside this test: its demo types are not the game's, so
    // the game's content (which validate checks whole) does not hold it.
    std::filesystem::copy_file(
        std::filesystem::path(MILLSTEAD_TEST_SOURCE_DIR) / "framework" / "framework_demo.json",
        root / "scenes" / "framework_demo.json", std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "build.json") << R"({"scenes": ["scenes/framework_demo.json"]})";
    engine::WorldOptions options;
    options.contentDir = root;
    return options;
}

class DemoSceneTest : public FrameworkTest {
protected:
    DemoSceneTest() : FrameworkTest(DemoContent()) {
        engine::RegisterCameraTypes();
        Corvel::RegisterSystems<DemoLoadingSystem, DemoCounterSystem, DemoHudSystem>();
        Corvel::RegisterComponents<DemoHudScreen>();
    }
    std::filesystem::path SceneFile() { return world.content().root() / "scenes" / "framework_demo.json"; }
};

TEST_F(DemoSceneTest, RunsHeadlessToTheGameState) {
    world.LoadSceneNow(SceneFile());
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Texts(engine::LogLevel::Error)[0];
    auto* bootstrap = Bootstrap::Instance();
    ASSERT_NE(bootstrap, nullptr);
    auto* counter = bootstrap->GetSystem<DemoCounterSystem>();
    EXPECT_EQ(counter->seenRegistry, 3); // the loading state initialised first
    EXPECT_EQ(counter->updates, 4);      // every frame after the start-up frame
    EXPECT_EQ(bootstrap->GetSystem<DemoHudSystem>()->Screen(),
              Corvel::UIManager::GetUIScreen<DemoHudScreen>());
    EXPECT_TRUE(Corvel::UIManager::GetUIScreen<DemoHudScreen>()->IsOpen());
    EXPECT_NEAR(engine::Camera::main()->fieldOfView, 60.0f, 0.01f); // design and screen ratios match
    EXPECT_TRUE(engine::PreferenceStore::Current().HasKey("saveKey"));

    const nlohmann::json dump = Corvel::DumpFrameworkState(world);
    EXPECT_EQ(dump["currentState"], (nlohmann::json{{"name", "Game"}, {"id", 2}}));
    EXPECT_EQ(dump["lastState"]["name"], "Loading");
    EXPECT_EQ(dump["states"][1]["systems"], (nlohmann::json{"DemoCounterSystem", "DemoHudSystem"}));
    EXPECT_EQ(dump["screens"][0]["open"], true);
}

TEST_F(DemoSceneTest, RestartEndsSavesAndStartsAgainWithTheSavedProgress) {
    world.LoadSceneNow(SceneFile());
    Frame();
    // A handle, not an address: a release build hands the freed memory to the next bootstrap.
    engine::Ref<Bootstrap> first(Bootstrap::Instance());
    ASSERT_TRUE(first);
    auto* hud = first->GetSystem<DemoHudSystem>();
    int saves = 0;
    first->SaveEvent.Subscribe([&] { ++saves; });
    first->GameRestart(0);
    EXPECT_EQ(hud->ends, 1);
    EXPECT_EQ(saves, 1);
    Frame(); // the reload happens at the end of this frame
    Frame();
    EXPECT_FALSE(first) << "the old bootstrap went with its scene";
    Bootstrap* second = Bootstrap::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->PlayerData()->coins, 12); // each start-up's init added one and saved
    EXPECT_EQ(second->GetCurrentGamestateID(), Corvel::GameStateID::Game);
}

} // namespace
} // namespace fwtest
