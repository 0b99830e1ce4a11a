/*
 * Runs the type registration of the engine modules, then the framework, then the game's own
 * modules, once per process. A function-local flag shared by all callers turns later calls into a
 * plain return.
 */
#include "game/GameTypes.h"

#include "construction/ConstructionTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "interface/InterfaceTypes.h"
#include "model/ModelTypes.h"
#include "player/PlayerTypes.h"
#include "progression/ProgressionTypes.h"
#include "resources/ResourcesTypes.h"

void RegisterGameTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    // Set before the work rather than after it, so a call made from inside one of the
    // registrations below would return at once instead of recursing.
    done = true;
    engine::RegisterRenderDataTypes();
    engine::RegisterUiTypes();
    engine::RegisterCameraTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavigationTypes();
    Corvel::RegisterFrameworkTypes();
    RegisterModelTypes();
    RegisterPlayerTypes();
    RegisterInterfaceTypes();
    RegisterProgressionTypes();
    RegisterResourcesTypes();
    RegisterConstructionTypes();
}
