// A copy of the shipped content, broken on purpose: validate lists every fault, and a
// missing scene reference ends the start with its name instead of a crash.
#include "app/Options.h"
#include "app/Validate.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test its own writable copy of the content, with the process id and test name in the
// folder name to keep parallel runs apart.
class ContentCopyTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("millstead-content-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        // The copy options do not allow overwriting, so files left from an earlier run or SetUp
        // call would make the copy throw.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(engine::DefaultContentDirectory(), dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces the first `from` in a content file; the test fails if it is not there.
    void Change(const std::string& file, const std::string& from, const std::string& to) {
        std::stringstream text;
        // The temporary stream lives until the end of the statement, long enough for its buffer to
        // be read out.
        text << std::ifstream(dir / file).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        // A failed ASSERT returns from this helper only; the calling test goes on and is still
        // marked failed.
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        s.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the change is on disk before
        // anything reads it.
        std::ofstream(dir / file) << s;
    }
    int Validate(std::string& err) {
        app::Options o;
        o.mode = app::Mode::Validate;
        o.contentDir = dir.string();
        std::ostringstream out, errors;
        const int code = app::RunValidate(o, out, errors);
        err = errors.str();
        return code;
    }
};

TEST_F(ContentCopyTest, ValidateListsEveryFaultWithFilePlaceAndReason) {
    std::string err;
    ASSERT_EQ(Validate(err), 0) << err;

    Change("assets/builds.json", R"("BuildPrice": 10,)", R"("BuildPrice": 5,)");
    Change("assets/builds.json", R"("DependenceType": "WaterMill1")", R"("DependenceType": 987654)");
    Change("assets/exchange.json", R"("exchange": 2)", R"("exchange": 1e400)");
    Change("assets/missions.json", R"("count": 3,)", R"("count": -10,)");
    ASSERT_EQ(Validate(err), 3);
    const char* expected[] = {
        "construction.json: /objects/0/children/0/children/0/children/0: build zone \"Zone\" (WaterMill1) "
        "could "
        "never be paid: its price 5",
        "builds.json: /assets/1/DependenceType: no value 987654 in this enumeration",
        "exchange.json: /: not usable JSON",
        "missions.json: /assets/0/missions/4/count: -10 is out of range: at least 1",
    };
    for (const char* e : expected) {
        EXPECT_NE(err.find(e), std::string::npos) << e << "\n" << err;
    }
}

TEST_F(ContentCopyTest, AMissingSceneReferenceEndsTheStartWithItsName) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* said;
    };
    // The second pattern spans a line break, so it must match the prefab's own layout and
    // indentation exactly.
    const Case cases[] = {
        {"scenes/main.json", R"("name": "GameUIScreen",)", R"("name": "GameUIScreen", "active": false,)",
         "a reference to GameUIScreen is not set"},
        {"prefabs/BuildZone.json", R"("type": "BuildComponent",
   "ZoneFiller": "#filler")",
         R"("type": "BuildComponent")", "' ZoneFiller is not set"},
    };
    for (const auto& c : cases) {
        // The fixture has already run SetUp once; calling it again gives each case fresh content,
        // so the second does not inherit the first one's break.
        SetUp();
        Change(c.file, c.from, c.to);
        const auto errFile = dir / "stderr.txt";
        // Runs the real executable with the content folder passed through the environment. The
        // save data and the captured error output stay inside the copied folder.
        const std::string command = "MILLSTEAD_CONTENT_DIR='" + dir.string() + "' '" + MILLSTEAD_EXECUTABLE +
                                    "' --headless --frames 30 --data-dir '" + (dir / "data").string() +
                                    "' 2>'" + errFile.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        std::stringstream err;
        err << std::ifstream(errFile).rdbuf();
        // Checked first because WEXITSTATUS has a meaning only after a normal exit.
        ASSERT_TRUE(WIFEXITED(status)) << c.file << ": killed by a signal\n" << err.str();
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.file << "\n" << err.str();
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }
}

// Broken content the validator used to crash on, stop early at or call sound:
// run in-process (under the sanitizers in the dev build) it lists every
// fault, and the game refuses the same content with exit 3, naming the file
// and the place.
TEST_F(ContentCopyTest, ValidateAndTheGameAgreeOnBrokenContent) {
    struct Edit {
        const char* file;
        std::string from, to;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::vector<const char*> listed; // validate names each; the game names the first
        std::string scene;               // the scene the game is started on (empty: the build list's)
    };
    std::string chained = R"("objects": [
  {
   "name": "Bootstrap",)";
    const Case cases[] = {
        {"an animator field of the wrong type",
         {{"assets/player_animation.json", R"("exitTime": 1)", R"("exitTime": "soon")"}},
         {"player_animation.json: /assets/3/transitions/1/exitTime"},
         ""},
        {"a resource configuration without its Type",
         {{"assets/resources.json", "\"Type\": \"Stone\",\n", ""}},
         {"resources.json: /assets/2: the field \"Type\" must be given"},
         ""},
        {"a chain of templates",
         {{"scenes/main.json", chained, R"("objects": [
  {"name": "Chained", "prefab": "Chain0"},
  {
   "name": "Bootstrap",)"}},
         {"counting the templates that hold them"},
         ""},
        {"a scene outside the build list",
         {},
         {"extra.json: /objects/0/components/0/type: unknown component"},
         "scenes/extra.json"},
        {"a broken build list over a broken part",
         {{"build.json", R"(["scenes/main.json"])", "5"},
          {"scenes/parts/economy.json", R"("tag": "mission_exchanger",)", R"("tag": 5,)"}},
         {"build.json: /scenes: expected an array", "economy.json: /objects/0/children/0/tag"},
         ""},
        {"a broken scene field over a broken part",
         {{"scenes/main.json", R"("fogStart": 45,)", R"("fogStart": "far",)"},
          {"scenes/parts/economy.json", R"("tag": "mission_exchanger",)", R"("tag": 5,)"}},
         {"main.json: /settings/fogStart", "economy.json: /objects/0/children/0/tag"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const Edit& e : c.edits) {
            Change(e.file, e.from, e.to);
        }
        for (int i = 0; i < 200; ++i) {
            std::ofstream(dir / "prefabs" / ("Chain" + std::to_string(i) + ".json"))
                << R"({"name": "c", "children": [{"prefab": "Chain)" << i + 1 << R"("}]})";
        }
        std::ofstream(dir / "prefabs" / "Chain200.json") << R"({"name": "end"})";
        std::ofstream(dir / "scenes" / "extra.json")
            << (c.scene.empty() ? R"({"objects": [{"name": "A"}]})"
                                : R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
        std::string err;
        EXPECT_EQ(Validate(err), 3) << err;
        for (const char* listed : c.listed) {
            EXPECT_NE(err.find(listed), std::string::npos) << listed << "\n" << err;
        }

        const auto errFile = dir / "stderr.txt";
        const std::string scene = c.scene.empty() ? "" : " --scene '" + (dir / c.scene).string() + "'";
        const std::string command = "MILLSTEAD_CONTENT_DIR='" + dir.string() + "' '" + MILLSTEAD_EXECUTABLE +
                                    "' --headless --frames 2" + scene + " --data-dir '" +
                                    (dir / "data").string() + "' 2>'" + errFile.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        std::stringstream said;
        said << std::ifstream(errFile).rdbuf();
        ASSERT_TRUE(WIFEXITED(status)) << "killed by a signal\n" << said.str();
        EXPECT_EQ(WEXITSTATUS(status), 3) << said.str();
        EXPECT_NE(said.str().find(c.listed.front()), std::string::npos) << said.str();
    }
}

} // namespace
