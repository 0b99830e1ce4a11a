#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshService.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Sixty ticks make one second, so loop bounds such as 60 * 8 read as seconds.
constexpr float kFrame = 1.0f / 60;

class Navigation : public ::testing::Test {
protected:
    World world;

    void SetUp() override {
        // A 20 x 20 floor with its top at y = 0.
        auto& ground = world.scene().CreateObject("Ground");
        ground.AddComponent<NavMeshSurface>();
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    }
    // A wall across the middle, x -6..6, between z = -6 and z = 6.
    void Wall(bool asCollider) {
        auto& wall = world.scene().CreateObject("Wall");
        wall.transform().SetPosition({0, 1, 0});
        if (asCollider) {
            wall.AddComponent<BoxCollider>().size = {12, 2, 1};
        } else {
            wall.AddComponent<NavMeshObstacle>().size = {12, 2, 1};
        }
    }
    NavMeshAgent& Agent(Vec3 at) {
        auto& o = world.scene().CreateObject("Helper");
        o.transform().SetPosition(at);
        auto& a = o.AddComponent<NavMeshAgent>();
        a.speed = 4;
        a.acceleration = 20;
        a.angularSpeed = 720;
        return a;
    }
    NavMeshService& nav() { return world.GetService<NavMeshService>(); }
};

// A cache folder keeps the built mesh; it is read back only for the same
// geometry and only when it checks out, and is rebuilt otherwise.
TEST_F(Navigation, CachedMeshIsReadBackForTheSameMapOnlyAndRebuiltWhenDamaged) {
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("millstead-navcache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    // The folder is set on the class and not on this world's service, so it would outlast the test
    // if it were not reset at the end.
    NavMeshService::SetCacheFolder(folder);
    const auto file = folder / NavMeshService::CacheFileName();
    Wall(true);
    ASSERT_TRUE(nav().Build());
    EXPECT_FALSE(nav().loadedFromCache());
    ASSERT_TRUE(std::filesystem::exists(file));
    const int polys = nav().polygonCount();
    // Kept as the reference for the mesh read back below, which must give exactly this length, not
    // just a near one.
    const float around = nav().PathLength({0, 0, -6}, {0, 0, 6});
    ASSERT_GT(around, 12);

    ASSERT_TRUE(nav().Build());
    EXPECT_TRUE(nav().loadedFromCache());
    EXPECT_EQ(nav().polygonCount(), polys);
    EXPECT_EQ(nav().PathLength({0, 0, -6}, {0, 0, 6}), around);

    // The wall moves away: the mesh is made again, and the path goes straight.
    world.scene().Find("Wall")->transform().SetPosition({0, 1, 8});
    // At z = 8 the wall covers z 7.5 to 8.5, outside the stretch from -6 to 6, so the path shrinks
    // to the straight 12. A stale mesh from the cache would still lead around the middle.
    ASSERT_TRUE(nav().Build());
    EXPECT_FALSE(nav().loadedFromCache());
    EXPECT_NEAR(nav().PathLength({0, 0, -6}, {0, 0, 6}), 12, 0.5f);
    // Loading now shows that the rebuilt mesh replaced the stored one of the earlier geometry.
    ASSERT_TRUE(nav().Build());
    EXPECT_TRUE(nav().loadedFromCache());

    // The bytes of a file known to load, taken before the damage starts; the cases below are made
    // from this copy or put in its place.
    const std::string good = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"one byte of the mesh changed",
         [&] {
             std::string s = good;
             // XOR with a nonzero value is sure to change the byte, while the file keeps its
             // length, so a check of the size alone would not notice.
             s[s.size() - 7] = static_cast<char>(s[s.size() - 7] ^ 0x5a);
             return s;
         }()},
        {"cut short", good.substr(0, good.size() / 2)},
        {"longer", good + "x"},
        {"empty", ""},
        {"not a cache", std::string(good.size(), 'z')},
    };
    for (const auto& [what, bytes] : damages) {
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Build reads them.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        ASSERT_TRUE(nav().Build()) << what;
        EXPECT_FALSE(nav().loadedFromCache()) << what;
        EXPECT_NEAR(nav().PathLength({0, 0, -6}, {0, 0, 6}), 12, 0.5f) << what;
        ASSERT_TRUE(nav().Build()) << what;
        EXPECT_TRUE(nav().loadedFromCache()) << what << ": the rebuilt mesh is stored again";
    }
    // Switched off before the folder is deleted, so later tests neither read from it nor write to
    // it.
    NavMeshService::SetCacheFolder({});
    std::filesystem::remove_all(folder);
}

// The parameter goes to Wall: true for a collider, false for an obstacle.
class AroundTheWall : public Navigation, public ::testing::WithParamInterface<bool> {};

TEST_P(AroundTheWall, AgentWalksAroundItAndStopsAtTheDestination) {
    Wall(GetParam());
    ASSERT_TRUE(nav().Build());
    auto& agent = Agent({0, 0, -6});
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    EXPECT_TRUE(agent.hasPath());
    float walked = 0;
    Vec3 last = agent.transform().position();
    bool crossedWall = false;
    const Vec3 goal = agent.destination(); // (0, 0, 6) on the mesh
    EXPECT_LT(glm::distance(goal, Vec3(0, 0, 6)), 0.15f);
    // Gives up after 20 seconds. The first five ticks run whatever the speed, because the agent
    // stands still before its first step and the loop would otherwise end at once.
    for (int i = 0; i < 60 * 20 && (i < 5 || glm::length(agent.velocity()) > 0); ++i) {
        world.Tick(kFrame);
        const Vec3 p = agent.transform().position();
        walked += glm::distance(p, last);
        last = p;
        // Tests the agent's centre against the wall's footprint, 6 to either side in x and 0.5 in
        // z.
        crossedWall = crossedWall || (std::abs(p.x) < 6 && std::abs(p.z) < 0.5f);
    }
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.1f);
    EXPECT_FALSE(crossedWall);
    // Even hugging the wall's end, each half is sqrt(6² + 5.5²), about 8.1, plus 1 along the end
    // face: some 17.3.
    EXPECT_GT(walked, 16) << "the straight line is 12 long";
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_LT(agent.remainingDistance(), 0.1f);
    const Vec3 rest = agent.transform().position();
    for (int i = 0; i < 30; ++i) {
        world.Tick(kFrame);
    }
    // Compared exactly, so even a slight drift after arrival fails.
    EXPECT_EQ(agent.transform().position(), rest) << "an agent that arrived stays";
}

INSTANTIATE_TEST_SUITE_P(ColliderOrObstacleBox, AroundTheWall, ::testing::Bool());

TEST_F(Navigation, PathAroundTheWallIsLongerThanTheStraightLine) {
    Wall(true);
    ASSERT_TRUE(nav().Build());
    auto& agent = Agent({0, 0, -6});
    ASSERT_TRUE(agent.SetDestination({0, 0, 6}));
    world.Tick(kFrame);
    EXPECT_GT(agent.remainingDistance(), 16);
    EXPECT_GT(nav().PathLength({0, 0, -6}, {0, 0, 6}), 16);
}

TEST_F(Navigation, ResetPathStopsWhereItIs) {
    auto& agent = Agent({-8, 0, 0});
    // No Build call comes before this, so the agent must get a usable mesh without one.
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    // One second at speed 4 covers at most 4 of the 16 units, so the agent is still under way when
    // the path is dropped.
    for (int i = 0; i < 60; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_GT(glm::length(agent.velocity()), 1);
    // Faces where it walks.
    EXPECT_GT(glm::dot(agent.transform().forward(), glm::normalize(agent.velocity())), 0.95f);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    const Vec3 stop = agent.transform().position();
    for (int i = 0; i < 30; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_LT(glm::distance(agent.transform().position(), stop), 1e-3f);
    EXPECT_EQ(agent.remainingDistance(), 0);
}

// Standing agents, one never sent anywhere and one sent to where it stands,
// keep exactly still while another walks by between them, and the walker
// still keeps clear of both.
TEST_F(Navigation, AgentsAtRestStayPutAndAreWalkedRound) {
    auto& idle = Agent({0, 0, 0.8f});
    auto& home = Agent({0, 0, -0.8f});
    auto& walker = Agent({-8, 0, 0});
    ASSERT_TRUE(home.SetDestination(home.transform().position()));
    ASSERT_TRUE(walker.SetDestination({8, 0, 0}));
    world.Tick(kFrame);
    const Vec3 idleAt = idle.transform().position();
    const Vec3 homeAt = home.transform().position();
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        world.Tick(kFrame);
        const Vec3 p = walker.transform().position();
        closest = std::min({closest, glm::distance(p, idle.transform().position()),
                            glm::distance(p, home.transform().position())});
        ASSERT_EQ(idle.transform().position(), idleAt) << "frame " << i;
        ASSERT_EQ(home.transform().position(), homeAt) << "frame " << i;
    }
    EXPECT_GT(walker.transform().position().x, 7) << "got past";
    EXPECT_EQ(home.velocity(), Vec3(0));
    EXPECT_LT(home.remainingDistance(), 0.1f);
    EXPECT_GT(closest, 0.6f) << "walked round, not through";
}

// Two standing agents put half on top of each other are pushed apart (and
// stop there), and one sent off later still leaves.
TEST_F(Navigation, OverlappingAgentsAtRestArePushedApartThenWalkOn) {
    auto& a = Agent({0, 0, 0});
    auto& b = Agent({0.4f, 0, 0});
    for (int i = 0; i < 60; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_GT(glm::distance(a.transform().position(), b.transform().position()), 0.9f);
    const Vec3 apart = b.transform().position();
    world.Tick(kFrame);
    EXPECT_EQ(b.transform().position(), apart);
    ASSERT_TRUE(b.SetDestination({6, 0, 6}));
    for (int i = 0; i < 60 * 4; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_LT(glm::distance(b.transform().position(), b.destination()), 0.1f);
}

TEST_F(Navigation, DestinationsSnapToTheMesh) {
    Wall(true);
    ASSERT_TRUE(nav().Build());
    auto& agent = Agent({0, 0, -6});
    struct Case {
        Vec3 target;
        bool reachable;
    };
    // The first target hangs above open floor, the second lies inside the wall, and the third is
    // 90 units past the floor's edge at x = 10, too far to snap.
    for (const Case& c : {Case{{3, 2, 3}, true}, Case{{0, 1, 0}, true}, Case{{100, 0, 0}, false}}) {
        SCOPED_TRACE(c.target.x);
        ASSERT_EQ(agent.SetDestination(c.target), c.reachable);
        if (c.reachable) {
            EXPECT_NEAR(agent.destination().y, 0, 0.2f) << "on the floor";
            // The wall reaches 0.5 from its middle and the margin adds 0.4.
            EXPECT_GT(std::abs(agent.destination().z), 0.5f + 0.4f) << "outside the wall and its margin";
        }
    }
}

TEST_F(Navigation, NoWalkableSurfaceMeansNoPath) {
    world.scene().Find("Ground")->GetComponent<NavMeshSurface>()->SetEnabled(false);
    world.scene().Find("Ground")->SetActive(false);
    EXPECT_FALSE(nav().Build());
    auto& agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_FALSE(agent.hasPath());
    // Ticking an agent that has neither mesh nor path must simply pass.
    world.Tick(kFrame);
}

TEST_F(Navigation, AgentMovedByCodeContinuesFromThere) {
    auto& agent = Agent({-8, 0, -8});
    ASSERT_TRUE(agent.SetDestination({8, 0, -8}));
    world.Tick(kFrame);
    // Puts the agent on the far side of the floor, off the path it was following; the destination
    // is kept and must be reached from here.
    agent.transform().SetPosition({-8, 0, 8});
    // The new way is about 22.6 long, or 5.7 seconds at speed 4, so 8 seconds leave room for
    // starting, turning and braking.
    for (int i = 0; i < 60 * 8; ++i) {
        world.Tick(kFrame);
    }
    EXPECT_LT(glm::distance(agent.transform().position(), agent.destination()), 0.1f);
    EXPECT_LT(glm::distance(agent.destination(), Vec3(8, 0, -8)), 0.15f);
}

TEST(NavigationScene, LoadingASceneBuildsTheMeshFromAuthoredComponents) {
    // The types are registered before the scene is loaded, since the JSON names its components by
    // type.
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    const auto dir = std::filesystem::temp_directory_path() / "millstead_nav_scene";
    std::filesystem::create_directories(dir);
    const auto file = dir / "walk.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "NavMeshSurface", "agentRadius": 0.4},
            {"type": "BoxCollider", "size": [30, 1, 30]}]},
        {"name": "Rock", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 4]}]},
        {"name": "Helper", "position": [-5, 0, 0], "components": [
            {"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1}]}]})";
    World world(WorldOptions{.contentDir = dir}); // only this scene, none of the game's content
    world.LoadSceneNow(file);
    auto& nav = world.GetService<NavMeshService>();
    // No Build call was made: loading the scene must have done it.
    ASSERT_TRUE(nav.built());
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 0.4f);
    Vec3 onMesh;
    // The rock covers 2 units to each side of the origin and its top is at y = 2, so a search of
    // 1.5 finds no mesh.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.5f, onMesh)) << "the rock is cut out";
    auto* agent = world.scene().Find("Helper")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    for (int i = 0; i < 60 * 5; ++i) {
        world.Tick(kFrame);
    }
    const float left = glm::distance(agent->transform().position(), Vec3(5, 0, 0));
    EXPECT_LE(left, 1.05f) << "stops within the stopping distance";
    // The lower bound shows that the authored stopping distance of 1 took effect and the agent did
    // not walk on to the target.
    EXPECT_GT(left, 0.8f);
    std::filesystem::remove_all(dir);
}

// The mesh is made as the scene loads even when no agent is there yet (a
// helper bought later): made later it would cost a frame the whole build,
// and would cut out whatever had been built by then.
TEST(NavigationScene, TheMeshIsMadeAtLoadWithoutAnyAgent) {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    const auto dir = std::filesystem::temp_directory_path() / "millstead_nav_scene_empty";
    std::filesystem::create_directories(dir);
    const auto file = dir / "walk.json";
    std::ofstream(file) << R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
            {"type": "NavMeshSurface"}, {"type": "BoxCollider", "size": [30, 1, 30]}]},
        {"name": "Helper", "active": false, "components": [{"type": "NavMeshAgent"}]}]})";
    World world(WorldOptions{.contentDir = dir});
    world.LoadSceneNow(file);
    world.Tick(kFrame);
    EXPECT_TRUE(world.GetService<NavMeshService>().built());
    std::filesystem::remove_all(dir);
}

} // namespace
