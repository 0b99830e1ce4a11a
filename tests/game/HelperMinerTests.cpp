/*
 * Runs helper miners in the main scene and checks how they choose, reach, mine and leave places. A
 * helper is instantiated from a template and registered in the game data, after which ticking
 * alone moves it between the states None, Walking and Mining. What it mines is credited to the
 * player's counters, and the player's free capacity decides whether it works at all. Tests steer
 * it from outside by filling the player or by putting places into Recovery.
 */
#include "ResourcesTestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "model/GameData.h"
#include "player/PlayerComponent.h"
#include "resources/HelperComponent.h"
#include "resources/MiningPlaceComponent.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {

// The world is a member, so each test gets a fresh one, but it starts empty: LoadMainScene has to
// run before Buy or FillPlayer, which use the loaded game data.
class HelperMiners : public ResourcesTest {
protected:
    // A helper as the purchase leaves it: registered, home where it stands.
    HelperComponent& Buy(engine::Vec3 at, EResourceType type) {
        const std::string name = type == EResourceType::Stone ? "StoneHelperForTests" : "HelperMiner";
        // The stone variant is the normal helper prefab with its resource type overridden. It is
        // defined on first use and the flag stops a second definition in the same world.
        if (type == EResourceType::Stone && !stoneDefined) {
            world.content().DefineTemplate(
                name, {{"prefab", "HelperMiner"},
                       {"override", {{"HelperComponent", {{"resourceType", "Stone"}}}}}});
            stoneDefined = true;
        }
        engine::GameObject& made =
            world.scene().Instantiate(world.content().GetTemplate(name), at, engine::math::Identity);
        return Register(*made.GetComponent<HelperComponent>());
    }
    HelperComponent& Register(HelperComponent& helper) {
        // Home is wherever the helper stands at this moment, so this must run before a tick can
        // move it.
        helper.StartPosition = helper.transform().position();
        Game().helperComponents.emplace_back(&helper);
        Game().characterComponents.emplace_back(&helper);
        return helper;
    }
    // Fills up with stone only, yet tree helpers stop too: the capacity is shared by the kinds of
    // resource.
    void FillPlayer() { SetCount(EResourceType::Stone, ThePlayer().Capacity); }

    engine::World world;
    bool stoneDefined = false;
};

TEST_F(HelperMiners, AHelperWalksToTheClosestTreeMinesItForThePlayerAndGoesHomeWhenFull) {
    LoadMainScene(world);
    // The player is sent far away so that the wood counted below comes from the helper, not from
    // his own swings.
    ThePlayer().transform().SetPosition({40, 0.05f, -30});
    MiningPlaceComponent& tree = PlaceNamed(world, "Tree 1"); // at (-8, 0, 9)
    HelperComponent& helper = Buy({-8, 0, 3}, EResourceType::Tree);
    world.Tick(1.0f / 60);
    EXPECT_EQ(helper.CurrentState(), EHelperState::Walking);
    EXPECT_TRUE(helper.HaveDestination);
    EXPECT_FALSE(helper.CanRotate());
    Run(world, 1.5f);
    EXPECT_EQ(helper.CurrentState(), EHelperState::Mining);
    EXPECT_TRUE(helper.CanRotate());
    EXPECT_EQ(helper.CurrentMiningPlace.Get(), &tree);
    Run(world, 1.5f);
    EXPECT_GE(Count(EResourceType::Tree), 1);
    EXPECT_LT(tree.Hits, tree.hitsCount);

    FillPlayer();
    world.Tick(1.0f / 60);
    // The helper drops its job in the frame it sees the player full. The walk home then happens in
    // state None with HaveDestination false, so neither tells that it is still moving.
    EXPECT_EQ(helper.CurrentState(), EHelperState::None);
    EXPECT_FALSE(helper.HaveDestination);
    Run(world, 4.0f);
    const engine::Vec3 home = helper.transform().position() - helper.StartPosition;
    // Height is left out; arriving within one unit on the ground counts as home.
    EXPECT_LT(glm::length(engine::Vec2{home.x, home.z}), 1.0f);

    SetCount(EResourceType::Stone, 0);
    // Free capacity alone sends it back to work, with no new order.
    world.Tick(1.0f / 60);
    EXPECT_EQ(helper.CurrentState(), EHelperState::Walking);
}

// A house's helper works the kind of place nearest the house, so the stone
// side of the map gets help too.
TEST_F(HelperMiners, EachShippedHelperMinesTheKindNearestItsHouse) {
    LoadMainScene(world);
    // Distance along the ground to the closest place of a kind. It stays at 1e9 if the map has
    // none, so the kind that does exist wins.
    auto nearest = [&](engine::Vec3 from, EResourceType type) {
        float best = 1e9f;
        for (const auto& place : Game().miningPlaceComponents) {
            if (place->ResourceType() == type) {
                const engine::Vec3 d = place->transform().position() - from;
                best = std::min(best, glm::length(engine::Vec2{d.x, d.z}));
            }
        }
        return best;
    };
    int stoneHelpers = 0;
    // Passing true includes inactive objects, so helpers not yet bought are checked as well.
    const auto helpers = world.scene().FindObjectsOfType<HelperComponent>(true);
    ASSERT_EQ(helpers.size(), 7u);
    for (const HelperComponent* helper : helpers) {
        const engine::Vec3 home = helper->transform().position();
        const EResourceType other =
            helper->ResourceType() == EResourceType::Stone ? EResourceType::Tree : EResourceType::Stone;
        // A tie passes, since either kind is then a fair choice.
        EXPECT_LE(nearest(home, helper->ResourceType()), nearest(home, other)) << helper->gameObject().name;
        stoneHelpers += helper->ResourceType() == EResourceType::Stone ? 1 : 0;
    }
    // Without this, a map whose helpers all mined trees could still pass the loop above.
    EXPECT_GT(stoneHelpers, 0);
}

TEST_F(HelperMiners, WithNoFreePlaceOfItsKindAHelperStaysPut) {
    LoadMainScene(world);
    for (const auto& place : Game().miningPlaceComponents) {
        if (place->ResourceType() == EResourceType::Stone) {
            place->SetState(EMiningState::Recovery, false);
            // Entering Recovery starts a countdown from the place's own recoveryTime; overwriting
            // it afterwards keeps every stone resting far beyond the two seconds run here.
            place->CurrentRecoveryTime = 1000;
        }
    }
    HelperComponent& helper = Buy({30, 0, -20}, EResourceType::Stone);
    const engine::Vec3 start = helper.transform().position();
    Run(world, 2.0f);
    EXPECT_EQ(helper.CurrentState(), EHelperState::None);
    EXPECT_FALSE(helper.HaveDestination);
    const engine::Vec3 moved = helper.transform().position() - start;
    EXPECT_LT(glm::length(engine::Vec2{moved.x, moved.z}), 0.05f);
}

TEST_F(HelperMiners, AHelperWhosePlaceRecoversMovesToTheNextOrWaitsOnTheSpot) {
    LoadMainScene(world);
    ThePlayer().transform().SetPosition({40, 0.05f, -30});
    HelperComponent& helper = Buy({-8, 0, 3}, EResourceType::Tree);
    Run(world, 1.5f);
    ASSERT_EQ(helper.CurrentState(), EHelperState::Mining);
    // Kept now because the helper's own handle is cleared once this place starts resting.
    MiningPlaceComponent& first = *helper.CurrentMiningPlace.Get();
    // Every other tree is resting: losing this one leaves nowhere to go.
    for (const auto& place : Game().miningPlaceComponents) {
        if (place.Get() != &first && place->ResourceType() == EResourceType::Tree) {
            place->SetState(EMiningState::Recovery, false);
            // The others need 5 seconds and the first 100. After 1 second nothing is free; after 9
            // the others have been back for about 4, time enough to walk over and start, while the
            // first still has about 91 to go.
            place->CurrentRecoveryTime = 5;
        }
    }
    first.SetState(EMiningState::Recovery, false);
    first.CurrentRecoveryTime = 100;
    Run(world, 1.0f);
    // Waiting keeps the state Mining with a null place, so code that reads the state must still
    // check the handle.
    EXPECT_EQ(helper.CurrentState(), EHelperState::Mining);
    EXPECT_EQ(helper.CurrentMiningPlace.Get(), nullptr);
    Run(world, 8.0f); // the others are back: off to the next one
    EXPECT_EQ(helper.CurrentState(), EHelperState::Mining);
    ASSERT_NE(helper.CurrentMiningPlace.Get(), nullptr);
    EXPECT_NE(helper.CurrentMiningPlace.Get(), &first);
    EXPECT_EQ(helper.CurrentMiningPlace->ResourceType(), EResourceType::Tree);
}

} // namespace
