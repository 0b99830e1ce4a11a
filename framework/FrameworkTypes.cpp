/*
 * Passes the framework's component classes to RegisterComponents in a single call. GameSystem and
 * its subclasses are not in the list, because system classes go through RegisterSystems, which
 * also records their hooks.
 */
#include "framework/FrameworkTypes.h"

#include "engine/camera/Camera.h"
#include "framework/Bootstrap.h"
#include "framework/CameraInstaller.h"
#include "framework/CollisionListener.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SystemRegistry.h"
#include "framework/UIManager.h"
#include "framework/UIScreen.h"

namespace Corvel {

void RegisterFrameworkTypes() {
    RegisterComponents<Bootstrap, GameStateInstaller, PlayerDataInstaller, InjectionsInstaller,
                       CameraInstaller, CollisionListener, GameStateComponent, UIScreen, UIManager>();
}

} // namespace Corvel
