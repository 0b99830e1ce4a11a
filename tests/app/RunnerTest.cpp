// The command line, input scripts and headless runs.
#include "StorageFaults.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/RenderSounds.h"
#include "engine/core/ContentError.h"
#include "engine/storage/PreferenceStore.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

// An empty result means the arguments were accepted, which lets the table below mix good and bad
// command lines.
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
                                "-", "--data-dir", "/tmp/x", "--profile"});
    EXPECT_EQ(o.mode, app::Mode::Headless);
    EXPECT_TRUE(o.profile);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dumpState, "-");
    EXPECT_EQ(app::ParseOptions({"events", "--data-dir", "d"}).mode, app::Mode::Events);
    EXPECT_EQ(app::ParseOptions({"validate", "--content", "c"}).contentDir, "c");
    EXPECT_EQ(app::ParseOptions({"bake-navmesh", "--content", "c"}).mode, app::Mode::BakeNavMesh);
}

TEST(OptionsTest, RejectsBadArgumentsByName) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown argument \"--bogus\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames: \"ten\" is not a valid number"},
        {{"--frames", "-1"}, "--frames: must not be negative"},
        {{"--dt", "0"}, "--dt: must be 0.0001..1 second"},
        {{"--headless", "--dt", "1e-300"}, "--dt: must be 0.0001..1 second"},
        {{"--headless", "--dt", "0x10"}, "--dt: \"0x10\" is not a valid number"},
        {{"--headless", "--seconds", "nan"}, "--seconds: \"nan\" is not a valid number"},
        {{"--headless", "--seconds", "-1"}, "--seconds: must not be negative"},
        {{"--headless", "--seconds", "4e7"}, "is more than 2147483647 frames"},
        {{"--headless", "--seconds", "1e308"}, "is more than 2147483647 frames"},
        {{"--headless", "--seconds", "10", "--dt", "1e-4"}, ""},
        {{"--frames", "1", "--seconds", "1"}, "cannot be combined"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--seconds", "1"}, "--seconds only applies to --headless runs"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot only applies to the window"},
        {{"--dt", "0.02"}, "--dt only applies to --headless runs and to a window with --input"},
        {{"--input", "in.txt", "--dt", "0.02"}, ""},
        {{"--headless", "--size", "720x1280"}, ""},
        {{"--screenshot-at", "3"}, "--screenshot-at needs --screenshot FILE"},
        {{"--screenshot", "a.png", "--screenshot-at", "5,2"}, "each later than the last"},
        {{"--screenshot", "a.png", "--screenshot-at", "1,x"}, "--screenshot-at: \"x\" is not a valid number"},
        {{"--size", "100"}, "--size: expected WIDTHxHEIGHT"},
        {{"--frames", "1", "--render-scale", "0.5"}, ""},
        {{"--render-scale", "0.2"}, "--render-scale: must be 0.25..1"},
        {{"--render-scale", "1.5"}, "--render-scale: must be 0.25..1"},
        {{"events", "--frames", "2"}, "events: unknown argument"},
        {{"--report", "out"}, "--report belongs to the autoplay command"},
        {{"autoplay", "--frames", "2"}, "--frames is not an autoplay option"},
        {{"autoplay", "--until-mission", "0"}, "--until-mission: must be 1 or more"},
        {{"autoplay", "--minutes", "-3"}, "--minutes: must be a positive number"},
        {{"autoplay", "--strategy", "greedy"}, "--strategy: \"greedy\" is none of invest, missions, both"},
        {{"autoplay", "--strategy", "missions"}, ""},
        {{"autoplay", "--strategy", "both"}, "--strategy both needs --data-dir"},
        {{"autoplay", "--strategy", "both", "--data-dir", "d", "--record", "r"},
         "--record applies to one strategy, not to --strategy both"},
        {{"validate", "--frames", "2"}, "validate: unknown argument \"--frames\""},
        {{"--headless", "--content", "c"}, "--content only applies to validate"},
        {{"bake-navmesh", "--seed", "2"}, "bake-navmesh: unknown argument \"--seed\""},
    };
    for (const auto& [args, expected] : cases) {
        const std::string said = UsageErrorOf(args);
        if (*expected == 0) {
            EXPECT_EQ(said, "") << args[2];
        } else {
            EXPECT_NE(said.find(expected), std::string::npos) << said;
        }
    }
    EXPECT_EQ(app::HeadlessFrames(app::ParseOptions({"--headless", "--seconds", "1", "--dt", "0.3"})), 4);
}

TEST(InputScriptTest, FeedsEventsWhenTheirTimeComes) {
    std::istringstream text(
        "# walk right, then stop\n0 stick 1 0\n0.5 key down Space\n1 stick 0 0\n1 tap 10 20\n");
    auto script = app::InputScript::Parse(text, "walk.txt");
    // The text has five lines, but the comment line makes no event.
    ASSERT_EQ(script.events().size(), 4u);
    engine::InputState input;
    // Feed hands over the events that are due and BeginFrame makes them visible, so each check
    // follows both calls in this order.
    script.Feed(input, 0);
    input.BeginFrame();
    EXPECT_EQ(input.stick(), engine::Vec2(1, 0));
    EXPECT_FALSE(input.GetKey(engine::Key::Space));
    // Jumps past 0.5 straight to 1.0, so the key press that fell between the two calls must still
    // arrive, together with both events at time 1.
    script.Feed(input, 1.0);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Space));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), engine::Vec2(10, 20));
    EXPECT_EQ(input.stick(), engine::Vec2(0, 0));
    // The script has no event after time 1; the release seen here is the second half of the tap,
    // held back so that press and release fall in different frames.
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
        {"0x10 stick 1 0\n", "s.txt:1: bad time \"0x10\""},
        {"0 press 0x10 5\n", "s.txt:1: press needs two numbers"},
        {"0 stick nan 0\n", "s.txt:1: stick needs two numbers"},
        {"1 stick 1 0\n1 stick 0 0\n# later\n0.5 stick 1 0\n", "s.txt:4: time 0.5 goes back"},
    };
    for (const auto& [text, expected] : cases) {
        std::istringstream in(text);
        try {
            app::InputScript::Parse(in, "s.txt");
            // Reached only when Parse accepts the bad text.
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

// An endless script of short lines stops at the size limit (a long line
// stops at its own, shown with /dev/zero by the command-line table).
TEST(InputScriptTest, AScriptPastItsSizeLimitIsRefused) {
    struct Endless : std::streambuf {
        std::string text = "# again\n";
        int_type underflow() override {
            setg(text.data(), text.data(), text.data() + text.size());
            return traits_type::to_int_type(text[0]);
        }
    } endless;
    std::istream in(&endless);
    try {
        app::InputScript::Parse(in, "s.txt");
        ADD_FAILURE() << "an endless script was read";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "s.txt: the script is longer than 16 MB");
    }
}

// Screen-independent forms: a named element's centre, and reference-screen
// points scaled to the actual screen; a recorded line reads back the same.
TEST(InputScriptTest, NamedElementsAndReferencePointsLandOnTheActualScreen) {
    // The last line names an element that does not exist. Parsing must still succeed, because
    // names are looked up only when a screen is given.
    std::istringstream text("0 tap @Claim\n1 press ref 540 960\n2 release ref 1080 0\n3 tap @Nope\n");
    auto script = app::InputScript::Parse(text, "s.txt");
    app::ScreenMap half;
    half.size = {540, 960};
    half.find = [](const std::string& name) -> std::optional<engine::Vec2> {
        return name == "Claim" ? std::optional(engine::Vec2{100, 200}) : std::nullopt;
    };
    engine::InputState input;
    // The named element keeps its own position, while ref points scale with the screen: 540 of
    // 1080 across becomes 270 of 540, and 960 of 1920 down becomes 480 of 960.
    const std::pair<double, engine::Vec2> expected[] = {{0, {100, 200}}, {1, {270, 480}}, {2, {540, 0}}};
    for (const auto& [time, at] : expected) {
        script.Feed(input, time, half);
        input.BeginFrame();
        EXPECT_EQ(input.mousePosition(), at) << time;
    }
    try {
        // The unknown name is reported with its script line when its event comes due.
        script.Feed(input, 3, half);
        ADD_FAILURE() << "an unknown element was tapped";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "s.txt:4: no UI element named \"Nope\"");
    }
    // CheckTargets finds the same bad name without any event being fed, so a script can be refused
    // before it plays.
    EXPECT_THROW(script.CheckTargets(half), std::runtime_error);
    // Writes each event as a line and parses it again, the unknown target included. Times are
    // compared exactly, so the written form must not lose digits.
    for (const auto& e : script.events()) {
        std::istringstream line(app::InputScript::Line(e));
        const auto back = app::InputScript::Parse(line, "line").events().at(0);
        EXPECT_EQ(back.time, e.time);
        EXPECT_EQ(back.kind, e.kind);
        EXPECT_EQ(back.value, e.value);
        EXPECT_EQ(back.target, e.target);
        EXPECT_EQ(back.reference, e.reference);
    }
}

// Gives each test a temporary folder that serves for scenes, input files and save data alike.
class HeadlessTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        // The process id keeps the same test of another checkout, run at the same time, apart.
        ("millstead-runner-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the full path, so a call can be assigned straight to an option.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(HeadlessTest, RunsSimulatedSecondsAndDumpsTheState) {
    // Half a second at a step of 0.1 gives 5 frames. The time is compared with a tolerance because
    // a sum of such steps need not be exactly 0.5, and the object count of 2 shows that the nested
    // child is included.
    app::Options o;
    o.mode = app::Mode::Headless;
    o.scene = Write("s.json", R"({"objects":[{"name":"A","children":[{"name":"B"}]}]})");
    o.seconds = 0.5;
    o.dt = 0.1;
    o.dataDir = dir.string();
    // A dash sends the state dump to the out stream, where the test parses it.
    o.dumpState = "-";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, out, err), 0) << err.str();
    const auto dump = nlohmann::json::parse(out.str());
    EXPECT_EQ(dump["frameCount"], 5);
    EXPECT_NEAR(dump["time"].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(dump["objects"], 2);
}

TEST_F(HeadlessTest, RenderSoundsWritesEveryCueALoopTwiceAndAMix) {
    EXPECT_EQ(UsageErrorOf({"render-sounds"}), "render-sounds needs the folder to write to");
    EXPECT_EQ(UsageErrorOf({"render-sounds", "out", "--seed", "2"}),
              "render-sounds: unknown argument \"--seed\"");
    const app::Options o = app::ParseOptions({"render-sounds", (dir / "wav").string()});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunRenderSounds(o, out, err), 0) << err.str();
    // Frames of a float WAV file: its data bytes over 4 per channel.
    auto frames = [](const std::filesystem::path& file, int channels) {
        std::ifstream in(file, std::ios::binary);
        std::string head(44, '\0');
        in.read(head.data(), 44);
        EXPECT_EQ(head.substr(0, 4), "RIFF") << file;
        EXPECT_EQ(head.substr(8, 8), "WAVEfmt ") << file;
        EXPECT_EQ(head[20], 3) << file; // IEEE float
        EXPECT_EQ(head[22], channels) << file;
        uint32_t bytes = 0;
        std::memcpy(&bytes, head.data() + 40, 4);
        return bytes / (4 * channels);
    };
    for (const char* cue : {"chop.wood", "button", "ambient.birds", "music.bed"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / "wav" / (std::string(cue) + ".wav"))) << cue;
    }
    // The wind turns every 8 s: written twice end to end.
    EXPECT_EQ(frames(dir / "wav" / "ambient.wind.wav", 1), 2u * 8 * 48000);
    EXPECT_GT(frames(dir / "wav" / "mix.wav", 2), 20u * 48000);
    EXPECT_NE(out.str().find("ambient.wind"), std::string::npos);
}

TEST_F(HeadlessTest, MuteSilencesTheAmbientBedThatOtherwisePlays) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.scene =
        Write("s.json",
              R"({"objects":[{"name":"A","components":[{"type":"AmbientSound","cue":"ambient.wind"}]}]})");
    o.frames = 3;
    o.dataDir = dir.string();
    o.dumpState = "-";
    // Both runs share the scene and options and differ only in mute, so the count can change for
    // no other reason.
    for (const bool mute : {false, true}) {
        o.mute = mute;
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, out, err), 0) << err.str();
        const auto audio = nlohmann::json::parse(out.str())["audio"];
        EXPECT_EQ(audio["muted"], mute);
        // The default of 0 covers a cue that is absent from the dump. Exactly 1 after three frames
        // also shows that the sound starts once and not on each frame.
        EXPECT_EQ(audio["played"].value("ambient.wind", 0), mute ? 0 : 1);
    }
    EXPECT_TRUE(app::ParseOptions({"--headless", "--mute"}).mute);
}

TEST_F(HeadlessTest, ABrokenSceneIsAContentErrorNamingTheFile) {
    app::Options o;
    o.mode = app::Mode::Headless;
    // Well-formed JSON with an unknown component type, so the error must come from the content
    // check and carry the path to the type field.
    o.scene = Write("broken.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchThing"}]}]})");
    o.dataDir = dir.string(); // never the user's own save
    std::ostringstream out, err;
    try {
        app::RunHeadless(o, out, err);
        // Reached only if the run accepts the scene; the expected way out is the exception below.
        FAIL();
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json: /objects/0/components/0/type"), std::string::npos);
    }
}

// The shipped game on a data folder it cannot use: the start ends with the
// reason (main prints it and exits 1) and nothing runs.
TEST_F(HeadlessTest, AStartThatCannotOpenTheStoreEndsTheRunWithTheRealCause) {
    using testsupport::StorageFault;
    Write("plainfile", "x");
    std::filesystem::create_directories(dir / "damaged");
    // The file has the name of the store but lacks the SQLite header, so it exists and can be read
    // but is no database.
    Write("damaged/prefs.sqlite", std::string(5000, '\x5a'));
    // The first three folders are unusable by themselves and need no injected fault. The last two
    // are ordinary paths on which the fault makes storage fail.
    const std::tuple<std::string, StorageFault, std::string> cases[] = {
        {"/dev/null", StorageFault::None, "/dev/null is not a directory"},
        {(dir / "plainfile" / "data").string(), StorageFault::None, "plainfile is not a directory"},
        {(dir / "damaged").string(), StorageFault::None, "damaged or not a database"},
        {(dir / "full").string(), StorageFault::DiskFull, "the disk is full"},
        {(dir / "readonly").string(), StorageFault::ReadOnly, "read-only"},
    };
    for (const auto& [dataDir, fault, cause] : cases) {
        // Drops the store of the previous case, so each run has to open its own and meet its own
        // failure.
        engine::PreferenceStore::SetCurrent(nullptr);
        // Lives for one pass of the loop, so a fault does not reach the next case.
        testsupport::ScopedStorageFault failing(fault);
        app::Options o;
        o.mode = app::Mode::Headless;
        o.dataDir = dataDir;
        o.frames = 30;
        // Assigned from a string, not a literal: GCC 12 warns falsely (-Wrestrict) on the literal at -O2.
        o.dumpState = std::string("-");
        std::ostringstream out, err;
        try {
            app::RunHeadless(o, out, err);
            ADD_FAILURE() << dataDir << ": the run went on";
        } catch (const engine::StorageError& e) {
            EXPECT_NE(std::string(e.what()).find(cause), std::string::npos) << dataDir << ": " << e.what();
        }
        // A dump was asked for on this stream, so its absence shows the run ended before producing
        // one.
        EXPECT_EQ(out.str(), "") << dataDir;
    }
    engine::PreferenceStore::SetCurrent(nullptr);
}

TEST_F(HeadlessTest, ARunInWhichASaveFailedExitsWithOne) {
    engine::PreferenceStore::SetCurrent(nullptr);
    // Creates the database while storage still works. Opening it then succeeds in the failing run,
    // and the error comes from a later write, unlike in the test above.
    engine::PreferenceStore(dir / "prefs.sqlite").SetString("probe", "x");
    app::Options o;
    o.mode = app::Mode::Headless;
    o.dataDir = dir.string();
    o.seconds = 1; // the first launch is saved at 0.1 s
    std::ostringstream out, err;
    {
        // The fault ends with this block, so the second run below uses the same options on working
        // storage.
        testsupport::ScopedStorageFault full(testsupport::StorageFault::DiskFull);
        EXPECT_EQ(app::RunHeadless(o, out, err), 1);
    }
    // Checks both parts of the message: that writes failed during the run, and the cause behind
    // the last failure.
    EXPECT_NE(err.str().find("could not be written during the run; the last: preference store"),
              std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("the disk is full"), std::string::npos) << err.str();
    // Without this the second run could go on with the store that was used under the fault.
    engine::PreferenceStore::SetCurrent(nullptr);
    std::ostringstream out2, err2;
    EXPECT_EQ(app::RunHeadless(o, out2, err2), 0) << err2.str();
    engine::PreferenceStore::SetCurrent(nullptr);
}

} // namespace

namespace {

TEST(DesktopTest, WithoutADisplayTheGameSaysSoAndExitsWithTwo) {
    // Copied into strings before the variables are removed, since the pointer from getenv need not
    // stay valid after unsetenv.
    const std::string display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    const std::string wayland =
        std::getenv("WAYLAND_DISPLAY") != nullptr ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // RunDesktopGame takes no output streams, so its message has to be caught from the process's
    // stderr.
    testing::internal::CaptureStderr();
    const int code = app::RunDesktopGame(app::Options{});
    const std::string said = testing::internal::GetCapturedStderr();
    // Restored before the expectations, so a failure here cannot leave later tests without a
    // display. A variable that was empty before stays unset.
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (!wayland.empty()) {
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    }
    EXPECT_EQ(code, 2);
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    // One newline means one line: the message must name the headless alternative without printing
    // anything further.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

} // namespace

namespace {

// The result of one child process; a code of -1 means it did not exit normally.
struct GameRun {
    int code = -1;
    std::string err;
};

// The real executable, from a shell: exit codes and the usage are main()'s.
GameRun RunGame(const std::filesystem::path& dir, const std::string& args) {
    const auto errFile = dir / "stderr.txt";
    // The arguments go in unquoted so that they can hold several options, which leaves callers to
    // quote their own paths. The data folder is added here, keeping each run away from the user's
    // save.
    const std::string command = std::string("'") + MILLSTEAD_EXECUTABLE + "' " + args + " --data-dir '" +
                                (dir / "data").string() + "' >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

TEST_F(HeadlessTest, CommandLinesAreRefusedWithTheirExitCode) {
    Write("back.txt", "1 stick 1 0\n0.5 stick 0 0\n");
    std::filesystem::create_directories(dir / "folder");
    const std::string d = "'" + dir.string() + "/";
    struct Case {
        std::string args;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"--headless --seconds 4e7", 2, "more than 2147483647 frames"},
        {"--headless --dt 1e-300", 2, "--dt: must be 0.0001..1 second"},
        {"--dump-state - --seconds 2", 2, "--seconds only applies to --headless runs"},
        {"--headless --frames 2 --input " + d + "folder'", 1, "folder: is a folder, not an input script"},
        {"--headless --frames 2 --input " + d + "back.txt'", 1, "back.txt:2: time 0.5 goes back"},
        {"--headless --frames 2 --input /dev/zero", 1,
         "/dev/zero:1: the line is longer than 4096 characters"},
        {"--headless --frames 2 --log /dev/full", 1, "/dev/full: cannot write the log file"},
        {"--headless --frames 2 --dump-state " + d + "folder'", 1, "cannot write the state dump"},
        {"--headless --frames 2 --dump-state " + d + "state.json'", 0, ""},
    };
    for (const auto& c : cases) {
        const GameRun run = RunGame(dir, c.args);
        EXPECT_EQ(run.code, c.code) << c.args << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.args << "\n" << run.err;
        EXPECT_EQ(run.err.find("usage: millstead") != std::string::npos, c.code == 2) << c.args;
    }
    std::ifstream state(dir / "state.json");
    EXPECT_EQ(nlohmann::json::parse(state)["frameCount"], 2);
}

} // namespace

namespace {

// Two real processes on one data folder: the second is refused, naming the
// folder and the game that holds it; the lock goes with the first one's
// death, so a killed game never leaves the folder locked.
TEST_F(HeadlessTest, ASecondGameOnTheSameDataFolderIsRefused) {
    const std::filesystem::path data = dir / "data";
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(MILLSTEAD_EXECUTABLE, MILLSTEAD_EXECUTABLE, "--headless", "--seconds", "100000", "--dt", "1",
              "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string holder = "process " + std::to_string(first) + ": millstead --headless";
    bool locked = false;
    for (int wait = 0; wait < 600 && !locked; ++wait) {
        std::ifstream in(data / "millstead.lock");
        std::stringstream text;
        text << in.rdbuf();
        locked = text.str().find(holder) != std::string::npos;
        if (!locked) {
            usleep(50'000);
        }
    }
    ASSERT_TRUE(locked) << "the first game never took the folder";

    const GameRun second = RunGame(dir, "--headless --frames 2");
    EXPECT_EQ(second.code, 1) << second.err;
    EXPECT_NE(second.err.find("the data folder " + data.string() + " is in use by another game (" + holder),
              std::string::npos)
        << second.err;

    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first game ended by itself";
    const GameRun third = RunGame(dir, "--headless --frames 2");
    EXPECT_EQ(third.code, 0) << third.err;
}

} // namespace
