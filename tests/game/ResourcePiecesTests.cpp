#include "ResourcesTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"
#include "resources/ResourceComponent.h"

#include <nlohmann/json.hpp>

namespace {

using ResourcePieces = ResourcesTest;
using T = ResourcesTest;

// Forty units from the strike, while pieces scatter at most 3 along x, so a player parked here
// touches none of them.
constexpr engine::Vec3 FarAway{40, 0, -30};
constexpr engine::Vec3 StrikeAt{0, 0, -30};

void Strike(EResourceType type, int count, engine::Vec3 at = StrikeAt) {
    engine::SignalHub::Get<SpawnResourceSignal>().Dispatch(ResourceSpawnData(nullptr, at, type, count));
}

// Keeps the body's own height, since the points passed in are those of the ground or of a piece
// lying on it.
void MovePlayerTo(engine::Vec3 at) {
    engine::Transform& body = T::ThePlayer().transform();
    body.SetPosition({at.x, body.position().y, at.z});
}

std::vector<ResourceComponent*> Grounded(engine::World& world) {
    std::vector<ResourceComponent*> out;
    for (ResourceComponent* piece : ResourcesTest::LoosePieces(world)) {
        if (piece->Coll()->enabled()) {
            out.push_back(piece);
        }
    }
    return out;
}

TEST_F(ResourcePieces, RoomForTwoOfFourCreditsTwoAndDropsTwoThatVanishAfter45Seconds) {
    engine::World world;
    LoadMainScene(world);
    MovePlayerTo(FarAway);
    ThePlayer().Capacity = 2;
    Strike(EResourceType::Tree, 4);
    EXPECT_EQ(Count(EResourceType::Tree), 2);
    Run(world, 0.3f);
    const auto grounded = Grounded(world);
    ASSERT_EQ(grounded.size(), 2u);
    for (ResourceComponent* piece : grounded) {
        EXPECT_NEAR(piece->transform().position().y, StrikeAt.y, 1e-3f); // the strike's own height
        EXPECT_LE(std::abs(piece->transform().position().x - StrikeAt.x), 3.0f + 1e-3f);
    }
    Run(world, 1.0f);
    EXPECT_EQ(LoosePieces(world).size(), 2u); // the credited ones have vanished
    // The clock stands at 1.3 s, so this reaches 44.3 s with both pieces still lying there, and
    // the next second passes the 45 s limit.
    Run(world, 43.0f);
    EXPECT_EQ(Grounded(world).size(), 2u);
    Run(world, 1.0f);
    EXPECT_TRUE(LoosePieces(world).empty());
}

TEST_F(ResourcePieces, StrikesWithoutPiecesCreateNothing) {
    engine::World world;
    LoadMainScene(world);
    // A negative count must neither spawn pieces nor be taken off the counter.
    for (int count : {0, -3}) {
        Strike(EResourceType::Stone, count);
    }
    Run(world, 0.5f);
    EXPECT_TRUE(LoosePieces(world).empty());
    EXPECT_EQ(Count(EResourceType::Stone), 0);
}

TEST_F(ResourcePieces, AFullPlayerMakesAPieceHopAndLeavesItForLater) {
    engine::World world;
    LoadMainScene(world);
    MovePlayerTo(FarAway);
    ThePlayer().Capacity = 0;
    Strike(EResourceType::Stone, 1);
    Run(world, 0.5f);
    ASSERT_EQ(Grounded(world).size(), 1u);
    ResourceComponent& piece = *Grounded(world)[0];
    const engine::Vec3 rest = piece.transform().position();

    MovePlayerTo(rest);
    // Two frames give the physics time to report the touch.
    Run(world, 2.0f / 60);
    MovePlayerTo(FarAway); // standing on it would touch it again after each hop
    // 0.18 s finds the piece in mid hop with its collider off. The 0.3 s after that brings it back
    // to its old height, ready to be touched again.
    Run(world, 0.18f);
    EXPECT_FALSE(piece.Coll()->enabled());
    EXPECT_GT(piece.transform().position().y, rest.y + 0.3f);
    Run(world, 0.3f);
    EXPECT_NEAR(piece.transform().position().y, rest.y, 1e-4f);
    EXPECT_TRUE(piece.Coll()->enabled());
    EXPECT_TRUE(piece.gameObject().activeSelf());
    EXPECT_EQ(Count(EResourceType::Stone), 0);

    // With room, walking off and back in takes it.
    ThePlayer().Capacity = 5;
    MovePlayerTo(rest);
    Run(world, 0.5f);
    EXPECT_EQ(Count(EResourceType::Stone), 1);
    EXPECT_FALSE(piece.gameObject().activeSelf());
}

TEST_F(ResourcePieces, APiecesIdleAnimationIsOffWhileItHopsAndOnOnceItLies) {
    engine::World world;
    LoadMainScene(world);
    world.content().DefineTemplate("AnimatedStonePiece",
                                   nlohmann::json::parse(R"({"name": "AnimatedStonePiece",
        "id": "piece", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.4},
        {"type": "KinematicBody"}, {"type": "Animator"},
        {"type": "ResourceComponent", "resourceType": "Stone", "coll": "#piece", "animationController": "#piece"}]})"));
    Game().resourcesDict[EResourceType::Stone] = &world.content().GetAsset<ResourceConfig>(
        world.content()
            .AddAsset(
                nlohmann::json::parse(R"({"type": "ResourceConfig", "id": "AnimatedStone", "Type": "Stone",
                "Sprite": "icon_stone", "PieceTemplate": "@AnimatedStonePiece"})"),
                "test")
            .id);
    MovePlayerTo(FarAway);
    ThePlayer().Capacity = 0;
    Strike(EResourceType::Stone, 1);
    const std::vector<ResourceComponent*> hopping = LoosePieces(world);
    ASSERT_EQ(hopping.size(), 1u);
    ASSERT_NE(hopping[0]->AnimationController(), nullptr);
    EXPECT_FALSE(hopping[0]->AnimationController()->enabled());
    Run(world, 0.5f);
    ASSERT_EQ(Grounded(world).size(), 1u);
    EXPECT_TRUE(Grounded(world)[0]->AnimationController()->enabled());
}

// Pieces in flight hold their place in the load: touching three with room
// for one takes one, and the others hop and stay for later.
TEST_F(ResourcePieces, PiecesTouchedTogetherAreTakenOnlyAsFarAsTheyFit) {
    engine::World world;
    LoadMainScene(world);
    MovePlayerTo(FarAway);
    ThePlayer().Capacity = 0;
    Strike(EResourceType::Tree, 3);
    Run(world, 0.5f);
    ASSERT_EQ(Grounded(world).size(), 3u);
    engine::Haptics::ClearPulses();
    ThePlayer().Capacity = 1;
    // Touch each in turn, all within one flight time.
    for (ResourceComponent* piece : Grounded(world)) {
        MovePlayerTo(piece->transform().position());
        Run(world, 2.0f / 60);
    }
    EXPECT_EQ(Count(EResourceType::Tree), 0); // still flying in
    EXPECT_FALSE(ThePlayer().IsFree());
    MovePlayerTo(FarAway);
    Run(world, 0.45f);
    EXPECT_EQ(Count(EResourceType::Tree), 1);
    EXPECT_TRUE(ThePlayer().FullObject()->activeSelf());
    EXPECT_EQ(engine::Haptics::Pulses().size(), 1u);
    EXPECT_EQ(Grounded(world).size(), 2u);
}

TEST_F(ResourcePieces, CountersStopAtTheirCeiling) {
    engine::World world;
    LoadMainScene(world);
    MovePlayerTo(FarAway);
    // The capacity lies above the counter's ceiling, so the ceiling is what limits the result:
    // 9,999,998 plus 5 ends at 9,999,999.
    ThePlayer().Capacity = 20'000'000;
    SetCount(EResourceType::Tree, 9'999'998);
    Strike(EResourceType::Tree, 5);
    EXPECT_EQ(Count(EResourceType::Tree), 9'999'999);
}

} // namespace
