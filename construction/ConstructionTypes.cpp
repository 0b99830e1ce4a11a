/*
 * Registers the construction components and systems and adds the data source that fills the game's
 * component lists from a scene. Those lists are how the systems find each other's objects:
 * EnergySystem and ElevatorSystem, for example, reach a building by walking buildComponents. The
 * component headers only forward-declare several types they refer to, so the full definitions are
 * included here.
 */
#include "construction/ConstructionTypes.h"

#include "construction/BuildComponent.h"
#include "construction/BuildPartComponent.h"
#include "construction/BuildSystem.h"
#include "construction/BuildingComponent.h"
#include "construction/BuyHelperComponent.h"
#include "construction/BuyHelperSystem.h"
#include "construction/ElevatorComponent.h"
#include "construction/ElevatorSystem.h"
#include "construction/EnergySystem.h"
#include "construction/ExchangeSystem.h"
#include "construction/ExchangerComponent.h"
#include "construction/GeneratorComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/IncomeSystem.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/MillUpgradesSystem.h"
#include "construction/WireComponent.h"
#include "construction/WiresSystem.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "model/EnergyConfig.h"
#include "model/ExchangeConfig.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "model/HelpersConfig.h"
#include "model/MillUpgradesConfig.h"
#include "resources/HelperComponent.h"
#include "resources/StackComponent.h"

namespace {

// Replaces the list instead of adding to it, so collecting again drops the entries of an earlier
// scene. The entries are Refs, and readers have to test each one before use.
template <class T>
void Collect(std::vector<engine::Ref<T>>& list, engine::Scene& scene, bool includeInactive) {
    list.clear();
    for (T* component : scene.FindObjectsOfType<T>(includeInactive)) {
        list.emplace_back(component);
    }
}

} // namespace

void RegisterConstructionTypes() {
    // A new construction component has to be added to this list, and a new system to the one
    // below.
    Corvel::RegisterComponents<ZoneFillerComponent, BuildZoneFillerComponent, PriceZoneFillerComponent,
                               ExchangerZoneFillerComponent, BuildPartComponent, BuildingComponent,
                               BuildComponent, MillComponent, IncomeComponent, WireComponent,
                               GeneratorComponent, ExchangerComponent, ElevatorComponent,
                               MillUpgradeComponent, BuyHelperComponent>();
    Corvel::RegisterSystems<WiresSystem, BuildSystem, EnergySystem, IncomeSystem, ExchangeSystem,
                            ElevatorSystem, MillUpgradesSystem, BuyHelperSystem>();

    // Mills and houses count even while hidden; zones, wires and hubs only when shown at load.
    AddGameDataSource("construction", 20, [](Corvel::GameData& game, engine::Scene& scene) {
        // With true, buildings that are inactive at load are found too; the three lists collected
        // with false miss such objects. A scan happens only when the source runs, so objects
        // created later are not in the lists through it.
        Collect(game.millComponents, scene, true);
        Collect(game.incomeComponents, scene, true);
        Collect(game.buildComponents, scene, false);
        Collect(game.wireComponents, scene, false);
        Collect(game.generatorComponents, scene, false);
    });
}
