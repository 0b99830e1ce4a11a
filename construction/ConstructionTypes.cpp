#include "construction/ConstructionTypes.h"

#include "construction/BuildComponent.h"
#include "construction/BuildPartComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RegisterConstructionTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<ZoneFillerComponent>("ZoneFillerComponent");
    registry.RegisterComponent<BuildZoneFillerComponent>("BuildZoneFillerComponent");
    registry.RegisterComponent<PriceZoneFillerComponent>("PriceZoneFillerComponent");
    registry.RegisterComponent<ExchangerZoneFillerComponent>("ExchangerZoneFillerComponent");
    registry.RegisterComponent<BuildPartComponent>("BuildPartComponent");
    registry.RegisterComponent<BuildingComponent>("BuildingComponent");
    registry.RegisterComponent<BuildComponent>("BuildComponent");
}
