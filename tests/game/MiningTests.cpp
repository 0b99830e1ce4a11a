/*
 * Puts the player before a mining place in the main scene and lets ticks do the rest: he picks the
 * place, swings, and each landed piece goes to the counter or, once he is full, to the ground.
 * Hits fall until the place enters Recovery, where it counts down and then returns to CanMining
 * with its hits and chunks restored. The tests watch this through the counters, the HUD, the
 * signal hub and the place's view. They also cover which place is chosen and a strike made with
 * none.
 */
#include "ResourcesTestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Text.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/AnimationComponent.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/MiningViewComponent.h"
#include "resources/ResourceComponent.h"

namespace {

using Mining = ResourcesTest;

TEST_F(Mining, SwingingAtATreeCreditsWoodToTheCounterAndTheHud) {
    engine::World world;
    LoadMainScene(world);
    MiningPlaceComponent& tree = PlaceNamed(world, "Tree 1");
    std::vector<EResourceType> changed;
    // Subscribed after loading, so signals raised while the scene loads are not counted.
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [&changed](EResourceType type) { changed.push_back(type); });
    StandBefore(tree);
    Run(world, 1.0f);
    EXPECT_EQ(ThePlayer().CurrentMiningPlace.Get(), &tree);
    EXPECT_LT(tree.Hits, tree.hitsCount);
    const int wood = Count(EResourceType::Tree);
    EXPECT_GE(wood, 1);
    // One signal per piece: three pieces must give three entries, not one entry for the total.
    EXPECT_EQ(static_cast<int>(changed.size()), wood);
    EXPECT_EQ(TheHud(world).FindHolder(EResourceType::Tree)->text->text, std::to_string(wood));

    Run(world, 3.0f);
    // Four seconds of swinging in all is enough to use the tree up. Its yield is checked as a
    // range, not an exact count.
    EXPECT_EQ(tree.CurrentState(), EMiningState::Recovery);
    const int total = Count(EResourceType::Tree);
    EXPECT_GE(total, 3);
    EXPECT_LE(total, 6);
}

TEST_F(Mining, OnceThePlayerIsFullTheSwingsDropPiecesByTheTree) {
    engine::World world;
    LoadMainScene(world);
    MiningPlaceComponent& tree = PlaceNamed(world, "Tree 1");
    // Set before the first swing, so the first piece already fills the player and later ones have
    // to fall.
    ThePlayer().Capacity = 1;
    StandBefore(tree);
    Run(world, 4.0f);
    EXPECT_EQ(Count(EResourceType::Tree), 1);
    EXPECT_TRUE(ThePlayer().FullObject()->activeSelf());
    const auto pieces = LoosePieces(world);
    // Stops the test here if too few pieces fell; with an empty list the loop below would check
    // nothing.
    ASSERT_GE(pieces.size(), 2u);
    for (ResourceComponent* piece : pieces) {
        const engine::Vec3 d = piece->transform().position() - tree.transform().position();
        // The limit applies to each ground axis, so the area is a square: a piece offset by (3, 3)
        // passes although it is about 4.24 away.
        EXPECT_LE(std::max(std::abs(d.x), std::abs(d.z)), 3.0f + 1e-3f);
    }
}

TEST_F(Mining, AMinedOutPlaceIsLeftAloneThenGrowsBackAfterItsRecoveryTime) {
    engine::World world;
    LoadMainScene(world);
    MiningPlaceComponent& tree = PlaceNamed(world, "Tree 1");
    // Changed before the tree is used up, because the countdown takes this value when Recovery
    // begins.
    tree.recoveryTime = 10;
    StandBefore(tree);
    int frames = 0;
    // Ticking one frame at a time stops in the very frame Recovery begins, so the times below are
    // measured from there. The cap of 600 frames, 10 seconds, turns endless mining into a failed
    // assertion instead of a hang.
    while (tree.CurrentState() == EMiningState::CanMining && frames < 600) {
        world.Tick(1.0f / 60);
        ++frames;
    }
    ASSERT_EQ(tree.CurrentState(), EMiningState::Recovery);
    const int wood = Count(EResourceType::Tree);
    auto& view = *tree.gameObject().GetComponent<MiningViewComponent>();
    EXPECT_EQ(view.ShownChunks(), 0);
    Run(world, 9.9f);
    EXPECT_EQ(tree.CurrentState(), EMiningState::Recovery);
    // The player has not moved, yet a resting place is no longer his current one and gives no more
    // wood.
    EXPECT_EQ(ThePlayer().CurrentMiningPlace.Get(), nullptr);
    EXPECT_EQ(Count(EResourceType::Tree), wood);

    // 9.9 + 0.15 = 10.05 seconds, just past the recovery time of 10.
    Run(world, 0.15f);
    EXPECT_EQ(tree.CurrentState(), EMiningState::CanMining);
    EXPECT_EQ(tree.Hits, tree.hitsCount);
    EXPECT_EQ(view.ShownChunks(), 3);
    Run(world, 0.7f);
    EXPECT_NEAR(view.model->localScale().x, 1.0f, 1e-4f); // popped back
}

// The countdown keeps its own list of resting places: one put to rest again
// before it grew back must still lose one frame time per frame.
TEST_F(Mining, APlacePutToRestAgainCountsDownOncePerFrame) {
    // Each entry puts an already resting tree to rest a second time in a different way: with no
    // frame between, after one frame, or after a short return to CanMining.
    const std::vector<std::pair<const char*, void (*)(engine::World&, MiningPlaceComponent&)>> cases = {
        {"twice at once",
         [](engine::World&, MiningPlaceComponent& p) { p.SetState(EMiningState::Recovery, false); }},
        {"after a frame",
         [](engine::World& w, MiningPlaceComponent& p) {
             w.Tick(1.0f / 60);
             p.SetState(EMiningState::Recovery, false);
         }},
        {"taken out and back",
         [](engine::World& w, MiningPlaceComponent& p) {
             w.Tick(1.0f / 60);
             p.SetState(EMiningState::CanMining, false);
             p.SetState(EMiningState::Recovery, false);
         }},
    };
    for (const auto& [name, again] : cases) {
        SCOPED_TRACE(name);
        engine::World world;
        LoadMainScene(world);
        MiningPlaceComponent& tree = PlaceNamed(world, "Tree 16"); // on the plateau, away from the player
        tree.recoveryTime = 1;
        tree.SetState(EMiningState::Recovery, false);
        again(world, tree);
        // Counted once per frame, a 1 second rest has about 0.1 left here. A place listed twice
        // would have lost 1.8 and be back already, failing the next check. The extra frame in some
        // cases adds only 0.017, still below 1.
        Run(world, 0.9f);
        EXPECT_EQ(tree.CurrentState(), EMiningState::Recovery);
        Run(world, 0.2f);
        EXPECT_EQ(tree.CurrentState(), EMiningState::CanMining);
    }
}

TEST_F(Mining, TheNearerPlaceToTheCharacterWinsNotTheNearerToItsMiningPoint) {
    SaveProgress([](PlayerData&) {}); // no mission tour holding the player still
    engine::World world;
    LoadMainScene(world);
    PlayerComponent& player = ThePlayer();
    // Keeps the player's own height and changes only the ground position, far from the trees used
    // in the other tests.
    const engine::Vec3 at{40, player.transform().position().y, -30};
    player.transform().SetPosition(at);
    player.transform().SetRotation(engine::math::Identity);
    engine::GameObject& tree = world.content().GetTemplate("Tree");
    // The player faces +z with one tree 1.5 to his right and one 2.0 straight ahead. Measured from
    // him the right one is nearer, though the other lies where he is looking.
    auto& beside = world.scene().Instantiate(tree, at + engine::Vec3{1.5f, 0, 0}, engine::math::Identity);
    auto& ahead = world.scene().Instantiate(tree, at + engine::Vec3{0, 0, 2.0f}, engine::math::Identity);
    (void)ahead;
    // Two frames are enough to choose a place but leave hardly any time to turn, so the choice is
    // made while he still faces the other tree.
    Run(world, 2.0f / 60);
    EXPECT_EQ(player.CurrentMiningPlace.Get(), beside.GetComponent<MiningPlaceComponent>());
    // Stick centred: the player turns to it.
    Run(world, 1.0f);
    // Above 0.9 means he faces within about 26 degrees of due east, where the chosen tree stands.
    EXPECT_GT(player.transform().forward().x, 0.9f);
}

TEST_F(Mining, AStrikeWithoutACurrentPlaceLandsNothing) {
    engine::World world;
    LoadMainScene(world);
    int spawned = 0;
    engine::SignalHub::Get<SpawnResourceSignal>().AddListener(
        [&spawned](const ResourceSpawnData&) { ++spawned; });
    ThePlayer().CurrentMiningPlace.Reset(nullptr);
    // The strike is called directly and no tick runs after the reset, so the player cannot pick a
    // new place in between.
    ThePlayer().gameObject().GetComponent<AnimationComponent>()->Axe();
    EXPECT_EQ(spawned, 0);
}

} // namespace
