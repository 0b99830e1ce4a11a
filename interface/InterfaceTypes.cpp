/*
 * Registers the interface classes in two groups, plain components and framework systems, through
 * Corvel's templates. RegisterGameTypes calls it behind its own run-once flag, after the player
 * types and before the progression types.
 */
#include "interface/InterfaceTypes.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "interface/BrindleHelper.h"
#include "interface/CheatsSystem.h"
#include "interface/GameUIScreen.h"
#include "interface/InitGameSystem.h"
#include "interface/SettingsComponent.h"
#include "interface/SettingsUI.h"
#include "model/BuildConfig.h"
#include "model/ResourceConfig.h"

void RegisterInterfaceTypes() {
    Corvel::RegisterComponents<GameUIScreen, BrindleHelper, SettingsComponent,
                               Snippets::Settings::SettingsUI>();
    Corvel::RegisterSystems<InitGameSystem, CheatsSystem>();
}
