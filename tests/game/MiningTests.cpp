#include "ResourcesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Text.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "player/PlayerComponent.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/MiningViewComponent.h"

namespace {

using Mining = ResourcesTest;

TEST_F(Mining, SwingingAtATreeCreditsWoodToTheCounterAndTheHud) {
    engine::World world;
    LoadResourcesScene(world);
    MiningPlaceComponent& tree = PlaceNamed(world, "Tree 1");
    std::vector<EResourceType> changed;
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [&changed](EResourceType type) { changed.push_back(type); });
    StandBefore(tree);
    Run(world, 1.0f);
    EXPECT_EQ(ThePlayer().CurrentMiningPlace.Get(), &tree);
    EXPECT_LT(tree.Hits, tree.hitsCount);
    const int wood = Count(EResourceType::Tree);
    EXPECT_GE(wood, 1);
    EXPECT_EQ(static_cast<int>(changed.size()), wood);
    EXPECT_EQ(TheHud(world).FindHolder(EResourceType::Tree)->text->text, std::to_string(wood));

    Run(world, 3.0f);
    EXPECT_EQ(tree.CurrentState(), EMiningState::Recovery);
    const int total = Count(EResourceType::Tree);
    EXPECT_GE(total, 3);
    EXPECT_LE(total, 6);
}

} // namespace
