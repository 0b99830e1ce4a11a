#include "interface/InterfaceTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "interface/BrindleHelper.h"
#include "interface/GameUIScreen.h"
#include "interface/InitGameSystem.h"
#include "model/BuildConfig.h"
#include "model/ResourceConfig.h"

void RegisterInterfaceTypes() {
    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterComponent<GameUIScreen>("GameUIScreen");
    registry.RegisterComponent<BrindleHelper>("BrindleHelper");
    Corvel::RegisterSystem<InitGameSystem>("InitGameSystem");
}
