/*
 * Registers the tutorial step kinds, then the assets, components and systems for missions and
 * tutorials, each under a string name. It also adds a game data source that finds the scene's
 * guide arrow and stores it in GameData, where MissionSystem picks it up to point at a target or
 * to hide it on completion. The settings types are registered last.
 */
#include "progression/MissionTypes.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "framework/SystemRegistry.h"
#include "interface/SettingsTypes.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "progression/GuideTargetIndicator.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"
#include "progression/SideArrowScreenComponent.h"
#include "progression/StartTutorialSystem.h"
#include "progression/TutorialArrowComponent.h"
#include "progression/TutorialSteps.h"
#include "progression/tutorial/TutorialNode.h"
#include "progression/tutorial/TutorialStepCodec.h"
#include "progression/tutorial/TutorialStepKinds.h"
#include "progression/tutorial/TutorialSystem.h"

void RegisterMissionTypes() {
    using namespace Snippets::Tutorial;
    // The quoted name is the key of the step kind and is separate from the C++ type, so renaming
    // the class does not change it by itself.
    TutorialStepKinds::Register<MissionStep>("MissionStep");
    TutorialStepKinds::Register<TestStep1>("TestStep1");
    TutorialStepKinds::Register<TestStep2>("TestStep2");
    TutorialStepKinds::Register<TestStep3>("TestStep3");

    auto& registry = engine::TypeRegistry::Global();
    registry.RegisterAsset<MissionsConfig>("MissionsConfig");
    registry.RegisterAsset<TutorialNode>("TutorialNode");
    registry.RegisterComponent<TutorialArrowComponent>("TutorialArrowComponent");
    registry.RegisterComponent<SideArrowScreenComponent>("SideArrowScreenComponent");
    registry.RegisterComponent<GuideTargetIndicator>("GuideTargetIndicator");
    registry.RegisterComponent<TutorialSystem>("TutorialSystem");
    Corvel::RegisterSystem<MissionSystem>("MissionSystem");
    Corvel::RegisterSystem<StartTutorialSystem>("StartTutorialSystem");

    // The scene's one guide arrow is kept in the registry and hidden until a mission points it.
    AddGameDataSource("tutorialArrow", 50, [](Corvel::GameData& game, engine::Scene& scene) {
        TutorialArrowComponent* arrow = scene.FindObjectOfType<TutorialArrowComponent>(true);
        // Runs even when no arrow was found, so the reference then becomes null instead of keeping
        // an earlier arrow.
        game.tutorialArrowComponent.Reset(arrow);
        if (arrow != nullptr) {
            arrow->Deactivate();
        }
    });

    RegisterSettingsTypes();
}
