#include "game/GameTypes.h"

#include "construction/ConstructionTypes.h"
#include "construction/EconomyTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "interface/InterfaceTypes.h"
#include "interface/SettingsTypes.h"
#include "model/ModelTypes.h"
#include "player/PlayerTypes.h"
#include "progression/MissionTypes.h"
#include "progression/ProgressionTypes.h"
#include "progression/UpgradeTypes.h"
#include "resources/ResourcesTypes.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterRenderDataTypes();
    engine::RegisterUiTypes();
    engine::RegisterCameraTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    Corvel::RegisterFrameworkTypes();
    RegisterModelTypes();
    RegisterPlayerTypes();
    RegisterInterfaceTypes();
    RegisterSettingsTypes();
    RegisterProgressionTypes();
    RegisterResourcesTypes();
    RegisterConstructionTypes();
    RegisterEconomyTypes();
    RegisterUpgradeTypes();
    RegisterMissionTypes();
}
