#include "construction/EconomyTypes.h"

#include "construction/ElevatorComponent.h"
#include "construction/ElevatorSystem.h"
#include "construction/ExchangeSystem.h"
#include "construction/ExchangerComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render_data/ParticleEffect.h"
#include "framework/SystemRegistry.h"
#include "model/ExchangeConfig.h"

void RegisterEconomyTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<ExchangerComponent>("ExchangerComponent");
    registry.RegisterComponent<ElevatorComponent>("ElevatorComponent");
    Corvel::RegisterSystem<ExchangeSystem>("ExchangeSystem");
    Corvel::RegisterSystem<ElevatorSystem>("ElevatorSystem");
}
