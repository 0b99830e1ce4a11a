#include "game/GameTypes.h"

#include "construction/ConstructionTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameTypes.h"
#include "game/SavedRecordLimits.h"
#include "interface/InterfaceTypes.h"
#include "model/ModelTypes.h"
#include "model/PlayerData.h"
#include "player/PlayerTypes.h"
#include "progression/ProgressionTypes.h"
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
    // A loaded record is repaired against the bounds of the content it runs with.
    Corvel::GameTypeBinding types = Corvel::GameTypes();
    types.repairPlayerData = [](engine::Object& record) {
        engine::World* world = engine::World::TryCurrent();
        return dynamic_cast<Corvel::PlayerData&>(record).Repair(
            world != nullptr ? SavedRecordLimits(world->content()) : RecordLimits{});
    };
    Corvel::SetGameTypes(std::move(types));
}
