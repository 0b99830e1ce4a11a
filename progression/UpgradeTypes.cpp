/*
 * Makes the upgrade shop known by name: three component classes go into the engine's global type
 * registry, and the system goes through the framework's own registration call. Each string is
 * separate from its class, so renaming a class leaves the registered name as it was.
 */
#include "progression/UpgradeTypes.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "model/UpgradeConfig.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/PlayerUpgradeSystem.h"
#include "progression/UpgradeButtonComponent.h"
#include "progression/UpgradeUIScreen.h"

void RegisterUpgradeTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<PlayerUpgradeComponent>("PlayerUpgradeComponent");
    registry.RegisterComponent<UpgradeButtonComponent>("UpgradeButtonComponent");
    registry.RegisterComponent<UpgradeUIScreen>("UpgradeUIScreen");
    Corvel::RegisterSystem<PlayerUpgradeSystem>("PlayerUpgradeSystem");
}
