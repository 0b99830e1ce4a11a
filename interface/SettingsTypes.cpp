/*
 * Registers the two settings panels with the engine's global type registry and the cheats system
 * through the framework, each under an explicit name.
 */
#include "interface/SettingsTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "framework/SystemRegistry.h"
#include "interface/CheatsSystem.h"
#include "interface/SettingsComponent.h"
#include "interface/SettingsUI.h"

void RegisterSettingsTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<SettingsComponent>("SettingsComponent");
    // The registered name leaves out the Snippets::Settings namespace.
    registry.RegisterComponent<Snippets::Settings::SettingsUI>("SettingsUI");
    Corvel::RegisterSystem<CheatsSystem>("CheatsSystem");
}
