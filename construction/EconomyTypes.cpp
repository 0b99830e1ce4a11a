/*
 * Registers the exchange, elevator, mill upgrade and helper purchase types under fixed text names.
 * Components go straight into the engine's global registry, systems through the framework's own
 * call.
 */
#include "construction/EconomyTypes.h"

#include "construction/BuyHelperComponent.h"
#include "construction/BuyHelperSystem.h"
#include "construction/ElevatorComponent.h"
#include "construction/ElevatorSystem.h"
#include "construction/ExchangeSystem.h"
#include "construction/ExchangerComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/MillUpgradesSystem.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render_data/ParticleEffect.h"
#include "framework/SystemRegistry.h"
#include "model/ExchangeConfig.h"
#include "model/HelpersConfig.h"
#include "model/MillUpgradesConfig.h"

void RegisterEconomyTypes() {
    // Each name is written out as text beside its type. Renaming a class therefore leaves the
    // registered name as it was, and the two have to be kept in step by hand.
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<ExchangerComponent>("ExchangerComponent");
    registry.RegisterComponent<ElevatorComponent>("ElevatorComponent");
    registry.RegisterComponent<MillUpgradeComponent>("MillUpgradeComponent");
    registry.RegisterComponent<BuyHelperComponent>("BuyHelperComponent");
    Corvel::RegisterSystem<ExchangeSystem>("ExchangeSystem");
    Corvel::RegisterSystem<ElevatorSystem>("ElevatorSystem");
    Corvel::RegisterSystem<MillUpgradesSystem>("MillUpgradesSystem");
    Corvel::RegisterSystem<BuyHelperSystem>("BuyHelperSystem");
}
