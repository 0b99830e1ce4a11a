// The command line, input scripts and headless runs.
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "engine/core/ContentError.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

std::string UsageErrorOf(std::vector<std::string> args) {
    try {
        app::ParseOptions(args);
    } catch (const app::UsageError& e) {
        return e.message;
    }
    return "";
}

TEST(OptionsTest, ParsesTheHeadlessFlags) {
    auto o = app::ParseOptions({"--headless", "--frames", "30", "--dt", "0.02", "--seed", "7", "--dump-state",
                                "-", "--data-dir", "/tmp/x"});
    EXPECT_EQ(o.mode, app::Mode::Headless);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dumpState, "-");
    EXPECT_EQ(app::ParseOptions({"events", "--data-dir", "d"}).mode, app::Mode::Events);
}

TEST(OptionsTest, RejectsBadArgumentsByName) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a valid number"},
        {{"--frames", "-1"}, "--frames: must not be negative"},
        {{"--dt", "0"}, "--dt: must be above 0"},
        {{"--seconds", "nan"}, "--seconds: must be a non-negative number"},
        {{"--frames", "1", "--seconds", "1"}, "cannot be combined"},
        {{"--size", "100"}, "--size: expected WIDTHxHEIGHT"},
        {{"events", "--frames", "2"}, "events: unknown argument"},
    };
    for (const auto& [args, expected] : cases) {
        EXPECT_NE(UsageErrorOf(args).find(expected), std::string::npos) << UsageErrorOf(args);
    }
}

TEST(InputScriptTest, FeedsEventsWhenTheirTimeComes) {
    std::istringstream text(
        "# walk right, then stop\n0 stick 1 0\n0.5 key down Space\n1 stick 0 0\n1 tap 10 20\n");
    auto script = app::InputScript::Parse(text, "walk.txt");
    ASSERT_EQ(script.events().size(), 4u);
    engine::InputState input;
    script.Feed(input, 0);
    input.BeginFrame();
    EXPECT_EQ(input.stick(), engine::Vec2(1, 0));
    EXPECT_FALSE(input.GetKey(engine::Key::Space));
    script.Feed(input, 1.0);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), engine::Vec2(10, 20));
    EXPECT_EQ(input.stick(), engine::Vec2(0, 0));
    script.Feed(input, 1.1);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(InputScriptTest, ErrorsNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0 stick 1\n", "s.txt:1: stick needs two numbers"},
        {"\n\nx stick 1 0\n", "s.txt:3: bad time \"x\""},
        {"0 jump\n", "s.txt:1: unknown action \"jump\""},
        {"0 key down Banana\n", "s.txt:1: unknown key \"Banana\""},
        {"0 stick 2 0\n", "s.txt:1: stick values are -1..1"},
        {"0 tap 1 2 3\n", "s.txt:1: unexpected \"3\""},
    };
    for (const auto& [text, expected] : cases) {
        std::istringstream in(text);
        try {
            app::InputScript::Parse(in, "s.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

class HeadlessTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("millstead-runner-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(HeadlessTest, RunsSimulatedSecondsAndDumpsTheState) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.scene = Write("s.json", R"({"objects":[{"name":"A","children":[{"name":"B"}]}]})");
    o.seconds = 0.5;
    o.dt = 0.1;
    o.dataDir = dir.string();
    o.dumpState = "-";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, out, err), 0) << err.str();
    const auto dump = nlohmann::json::parse(out.str());
    EXPECT_EQ(dump["frameCount"], 5);
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(dump["objects"], 2);
}

TEST_F(HeadlessTest, ABrokenSceneIsAContentErrorNamingTheFile) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.scene = Write("broken.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})");
    std::ostringstream out, err;
    try {
        app::RunHeadless(o, out, err);
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json: /objects/0/components/0/type"), std::string::npos);
    }
}

} // namespace

namespace {

TEST(DesktopTest, WithoutADisplayTheGameSaysSoAndExitsWithTwo) {
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    const std::string wayland =
        std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    const int code = app::RunDesktopGame(app::Options{});
    const std::string said = testing::internal::GetCapturedStderr();
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (!wayland.empty()) {
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    }
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace
