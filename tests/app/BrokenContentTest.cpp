// A copy of the shipped content, broken on purpose: validate lists every fault, and a
// missing scene reference ends the start with its name instead of a crash.
#include "app/Options.h"
#include "app/Validate.h"
#include "engine/core/World.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ContentCopyTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("millstead-content-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(engine::DefaultContentDirectory(), dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces the first `from` in a content file; the test fails if it is not there.
    void Change(const std::string& file, const std::string& from, const std::string& to) {
        std::stringstream text;
        text << std::ifstream(dir / file).rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        s.replace(at, from.size(), to);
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
    const Case cases[] = {
        {"scenes/main.json", R"("name": "GameUIScreen",)", R"("name": "GameUIScreen", "active": false,)",
         "a reference to GameUIScreen is not set"},
        {"prefabs/BuildZone.json", R"("type": "BuildComponent",
   "ZoneFiller": "#filler")",
         R"("type": "BuildComponent")", "' ZoneFiller is not set"},
    };
    for (const auto& c : cases) {
        SetUp();
        Change(c.file, c.from, c.to);
        const auto errFile = dir / "stderr.txt";
        const std::string command = "MILLSTEAD_CONTENT_DIR='" + dir.string() + "' '" + MILLSTEAD_EXECUTABLE +
                                    "' --headless --frames 30 --data-dir '" + (dir / "data").string() +
                                    "' 2>'" + errFile.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        std::stringstream err;
        err << std::ifstream(errFile).rdbuf();
        ASSERT_TRUE(WIFEXITED(status)) << c.file << ": killed by a signal\n" << err.str();
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.file << "\n" << err.str();
        EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    }
}

} // namespace
