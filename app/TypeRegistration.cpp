#include "app/TypeRegistration.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/ui/UiTypes.h"
#include "construction/ConstructionTypes.h"
#include "construction/EconomyTypes.h"
#include "framework/FrameworkTypes.h"
#include "interface/InterfaceTypes.h"
#include "model/ModelTypes.h"
#include "player/PlayerTypes.h"
#include "progression/MissionTypes.h"
#include "progression/ProgressionTypes.h"
#include "progression/UpgradeTypes.h"
#include "resources/ResourcesTypes.h"

namespace app {

void RegisterAllTypes() {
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
    RegisterProgressionTypes();
    RegisterResourcesTypes();
    RegisterConstructionTypes();
    RegisterEconomyTypes();
    RegisterUpgradeTypes();
    RegisterMissionTypes();  // with the settings panels
}

} // namespace app
