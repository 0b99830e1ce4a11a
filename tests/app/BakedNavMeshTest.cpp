// The shipped map's navigation mesh is baked beside its scene: the bake
// command makes it again byte for byte from the content, and a first start
// reads it back instead of building it, unless it is damaged.
#include "app/BakeNavMesh.h"
#include "app/Options.h"
#include "engine/core/Content.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// reads as an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(BakedNavMesh, BakeMakesTheShippedMeshAgainAndAFirstStartReadsItBack) {
    const fs::path dir = fs::temp_directory_path() / ("millstead-bake-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(engine::DefaultContentDirectory(), dir / "content", fs::copy_options::recursive);
    const fs::path baked = dir / "content/scenes/main.navmesh";
    // Removed from the copy so that its presence later proves the command wrote it.
    fs::remove(baked);

    app::Options options;
    options.mode = app::Mode::BakeNavMesh;
    options.contentDir = (dir / "content").string();
    std::ostringstream out, err;
    ASSERT_EQ(app::RunBakeNavMesh(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("main.navmesh: "), std::string::npos) << out.str();
    ASSERT_TRUE(fs::exists(baked));
    // Compared inside EXPECT_TRUE, so a mismatch prints the hint below instead of two binary
    // files.
    EXPECT_TRUE(Bytes(baked) == Bytes(engine::DefaultContentDirectory() / "scenes/main.navmesh"))
        << "content/scenes/main.navmesh is out of date: run `millstead bake-navmesh`";

    // Points saves at the temporary folder and drops any store an earlier test left current,
    // before the world is made.
    engine::SetDataDirectory(dir / "data");
    engine::PreferenceStore::SetCurrent(nullptr);
    {
        // The inner scope destroys the world before the shared state is reset and its content
        // folder deleted.
        engine::World world{{.contentDir = dir / "content"}};
        world.LoadSceneNow(world.content().SceneByIndex(0));
        auto& nav = world.GetService<engine::NavMeshService>();
        ASSERT_TRUE(nav.Build());
        EXPECT_TRUE(nav.loadedFromBake());
        const int polys = nav.polygonCount();

        std::string damaged = Bytes(baked);
        // XOR with a nonzero value always changes the byte, while the file keeps its length, so
        // the damage cannot be noticed by size alone.
        damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x21);
        std::ofstream(baked, std::ios::binary | std::ios::trunc) << damaged;
        ASSERT_TRUE(nav.Build());
        EXPECT_FALSE(nav.loadedFromBake()) << "a damaged bake is never trusted";
        // The mesh built from the scene must match the baked one in polygon count, so falling back
        // costs time but not coverage.
        EXPECT_EQ(nav.polygonCount(), polys);
    }
    engine::PreferenceStore::SetCurrent(nullptr);
    engine::SignalHub::Reset();
    // Undoes the process-wide settings, so later tests do not point at the folder removed next.
    engine::SetDataDirectory({});
    fs::remove_all(dir);
}

} // namespace
