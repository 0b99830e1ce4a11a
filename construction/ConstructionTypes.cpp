#include "construction/ConstructionTypes.h"

#include "construction/BuildComponent.h"
#include "construction/BuildPartComponent.h"
#include "construction/BuildSystem.h"
#include "construction/BuildingComponent.h"
#include "construction/BuyHelperComponent.h"
#include "construction/EnergySystem.h"
#include "construction/GeneratorComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/IncomeSystem.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/WireComponent.h"
#include "construction/WiresSystem.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "model/EnergyConfig.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "resources/HelperComponent.h"
#include "resources/StackComponent.h"

namespace {

template <class T>
void Collect(std::vector<engine::Ref<T>>& list, engine::Scene& scene, bool includeInactive) {
    list.clear();
    for (T* component : scene.FindObjectsOfType<T>(includeInactive)) {
        list.emplace_back(component);
    }
}

} // namespace

void RegisterConstructionTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<ZoneFillerComponent>("ZoneFillerComponent");
    registry.RegisterComponent<BuildZoneFillerComponent>("BuildZoneFillerComponent");
    registry.RegisterComponent<PriceZoneFillerComponent>("PriceZoneFillerComponent");
    registry.RegisterComponent<ExchangerZoneFillerComponent>("ExchangerZoneFillerComponent");
    registry.RegisterComponent<BuildPartComponent>("BuildPartComponent");
    registry.RegisterComponent<BuildingComponent>("BuildingComponent");
    registry.RegisterComponent<BuildComponent>("BuildComponent");
    registry.RegisterComponent<MillComponent>("MillComponent");
    registry.RegisterComponent<IncomeComponent>("IncomeComponent");
    registry.RegisterComponent<WireComponent>("WireComponent");
    registry.RegisterComponent<GeneratorComponent>("GeneratorComponent");
    Corvel::RegisterSystem<WiresSystem>("WiresSystem");
    Corvel::RegisterSystem<BuildSystem>("BuildSystem");
    Corvel::RegisterSystem<EnergySystem>("EnergySystem");
    Corvel::RegisterSystem<IncomeSystem>("IncomeSystem");

    // Mills and houses count even while hidden; zones, wires and hubs only when shown at load.
    AddGameDataSource("construction", 20, [](Corvel::GameData& game, engine::Scene& scene) {
        Collect(game.millComponents, scene, true);
        Collect(game.incomeComponents, scene, true);
        Collect(game.buildComponents, scene, false);
        Collect(game.wireComponents, scene, false);
        Collect(game.generatorComponents, scene, false);
    });
}
