#include "ResourcesTestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/signals/SignalHub.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/ResourceComponent.h"

#include <algorithm>

namespace {

// Scenarios walked with the stick on open grass, away from the authored map.
class PickupWalk : public ResourcesTest {
protected:
    static constexpr engine::Vec3 Field{40, 0, -30};

    MiningPlaceComponent& PlantAndStandBefore(engine::World& world, const char* kind) {
        SaveProgress([](Corvel::PlayerData&) {}); // no mission tour holds the player still
        LoadMainScene(world);
        PlayerComponent& player = ThePlayer();
        const engine::Vec3 at{Field.x, player.transform().position().y, Field.z};
        player.transform().SetPosition(at);
        player.transform().SetRotation(engine::math::Identity);
        engine::GameObject& made = world.scene().Instantiate(
            world.content().GetTemplate(kind), at + engine::Vec3{0, 0, 1.6f}, engine::math::Identity);
        Run(world, 2.0f / 60);
        return *made.GetComponent<MiningPlaceComponent>();
    }

    static std::vector<ResourceComponent*> Lying(engine::World& world) {
        std::vector<ResourceComponent*> out;
        for (ResourceComponent* piece : LoosePieces(world)) {
            if (piece->Coll()->enabled()) {
                out.push_back(piece);
            }
        }
        return out;
    }

    static void MineOut(engine::World& world, MiningPlaceComponent& place) {
        ASSERT_TRUE(RunUntil(
            world, [&] { return place.CurrentState() == EMiningState::Recovery; }, 10));
        Run(world, 0.6f); // the last drops land
    }
};

// Full while mining: the drops lie around the player. Once there is room,
// walking over them takes every one, whether the player walked off first or not.
TEST_F(PickupWalk, PiecesDroppedWhileFullAreTakenByWalkingOverThemWithRoom) {
    for (const bool walkOffFirst : {true, false}) {
        SCOPED_TRACE(walkOffFirst ? "walked off and back" : "stayed by the tree");
        engine::SignalHub::Reset();
        engine::World world;
        MiningPlaceComponent& tree = PlantAndStandBefore(world, "Tree");
        ThePlayer().Capacity = 1;
        MineOut(world, tree);
        const auto dropped = LoosePieces(world); // some may be hopping
        ASSERT_GE(dropped.size(), 2u);
        const int held = Count(EResourceType::Tree);
        ASSERT_EQ(held, 1);

        SetCount(EResourceType::Tree, 0); // spent elsewhere
        ThePlayer().Capacity = 20;
        if (walkOffFirst) {
            Stick(world, {-1, 0}, 1.5f);
        }
        for (ResourceComponent* piece : dropped) {
            if (piece->gameObject().activeSelf() && piece->transform().parent() != &ThePlayer().transform()) {
                EXPECT_TRUE(WalkTo(world, piece->transform().position(), 0.3f, 6)) << Where();
            }
        }
        Run(world, 0.5f);
        EXPECT_EQ(Count(EResourceType::Tree), static_cast<int>(dropped.size())) << Where();
        EXPECT_TRUE(LoosePieces(world).empty());
    }
}

// Pieces already flying in hold their place in the load: a strike that comes
// while they fly is credited only up to the capacity.
TEST_F(PickupWalk, TheLoadNeverPassesTheCapacity) {
    engine::World world;
    PlantAndStandBefore(world, "Tree");
    PlayerComponent& player = ThePlayer();
    player.Capacity = 0;
    const engine::Vec3 at = PlayerAt() + engine::Vec3{6, 0, 0};
    engine::SignalHub::Get<SpawnResourceSignal>().Dispatch(
        ResourceSpawnData(nullptr, at, EResourceType::Tree, 3));
    Run(world, 0.5f);
    ASSERT_EQ(Lying(world).size(), 3u);

    player.Capacity = 10;
    SetCount(EResourceType::Stone, 8);
    int most = 0;
    int strikes = 0;
    for (ResourceComponent* piece : Lying(world)) {
        player.transform().SetPosition(piece->transform().position());
        world.Tick(1.0f / 60);
        world.Tick(1.0f / 60);
        if (strikes++ == 0) {
            // A two-piece hit while the first pickup is in the air.
            engine::SignalHub::Get<SpawnResourceSignal>().Dispatch(
                ResourceSpawnData(nullptr, at, EResourceType::Tree, 2));
        }
        most = std::max(most, player.GetSum());
    }
    for (int frame = 0; frame < 60; ++frame) {
        world.Tick(1.0f / 60);
        most = std::max(most, player.GetSum());
    }
    EXPECT_EQ(most, 10);
    EXPECT_EQ(player.GetSum(), 10);
    EXPECT_FALSE(player.IsFree());
}

// A mined-out stone hides its model; where nothing is seen the player walks through.
TEST_F(PickupWalk, NothingUnseenBlocksTheWay) {
    for (const char* kind : {"Stone", "Tree"}) {
        SCOPED_TRACE(kind);
        engine::SignalHub::Reset();
        engine::World world;
        MiningPlaceComponent& place = PlantAndStandBefore(world, kind);
        ThePlayer().Capacity = 100;
        MineOut(world, place);
        const engine::Vec3 beyond = place.transform().position() + engine::Vec3{0, 0, 2.5f};
        EXPECT_TRUE(WalkTo(world, beyond, 0.3f, 3)) << Where();
        EXPECT_EQ(place.CurrentState(), EMiningState::Recovery);
    }
}

} // namespace
