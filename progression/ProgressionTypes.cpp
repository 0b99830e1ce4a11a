#include "progression/ProgressionTypes.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/SystemRegistry.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "model/MillUpgradesConfig.h"
#include "model/UpgradeConfig.h"
#include "progression/GuideTargetIndicator.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"
#include "progression/PlayStatsSystem.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/PlayerUpgradeSystem.h"
#include "progression/SideArrowScreenComponent.h"
#include "progression/StartTutorialSystem.h"
#include "progression/TutorialArrowComponent.h"
#include "progression/TutorialSteps.h"
#include "progression/UpgradeButtonComponent.h"
#include "progression/UpgradeUIScreen.h"
#include "progression/tutorial/TutorialNode.h"
#include "progression/tutorial/TutorialStepCodec.h"
#include "progression/tutorial/TutorialStepKinds.h"
#include "progression/tutorial/TutorialSystem.h"

void RegisterProgressionTypes() {
    using namespace Snippets::Tutorial;
    TutorialStepKinds::Register<MissionStep, TestStep1, TestStep2, TestStep3>();

    Corvel::RegisterAssets<MissionsConfig, TutorialNode>();
    Corvel::RegisterComponents<TutorialArrowComponent, SideArrowScreenComponent, GuideTargetIndicator,
                               TutorialSystem, PlayerUpgradeComponent, UpgradeButtonComponent,
                               UpgradeUIScreen>();
    Corvel::RegisterSystems<MissionSystem, StartTutorialSystem, PlayerUpgradeSystem, PlayStatsSystem>();

    // The scene's one guide arrow is kept in the registry and hidden until a mission points it.
    AddGameDataSource("tutorialArrow", 50, [](Corvel::GameData& game, engine::Scene& scene) {
        TutorialArrowComponent* arrow = scene.FindObjectOfType<TutorialArrowComponent>(true);
        game.tutorialArrowComponent.Reset(arrow);
        if (arrow != nullptr) {
            arrow->Deactivate();
        }
    });
}
