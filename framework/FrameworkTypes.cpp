#include "framework/FrameworkTypes.h"

#include "engine/camera/Camera.h"
#include "engine/core/TypeRegistry.h"
#include "framework/Bootstrap.h"
#include "framework/CameraInstaller.h"
#include "framework/CollisionListener.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/InjectionsInstaller.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/UIManager.h"
#include "framework/UIScreen.h"

namespace Corvel {

void RegisterFrameworkTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<Bootstrap>("Bootstrap");
    registry.RegisterComponent<GameStateInstaller>("GameStateInstaller");
    registry.RegisterComponent<PlayerDataInstaller>("PlayerDataInstaller");
    registry.RegisterComponent<InjectionsInstaller>("InjectionsInstaller");
    registry.RegisterComponent<CameraInstaller>("CameraInstaller");
    registry.RegisterComponent<CollisionListener>("CollisionListener");
    registry.RegisterComponent<GameStateComponent>("GameStateComponent");
    registry.RegisterComponent<UIScreen>("UIScreen");
    registry.RegisterComponent<UIManager>("UIManager");
}

} // namespace Corvel
