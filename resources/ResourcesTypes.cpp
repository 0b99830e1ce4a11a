/*
 * Registers the component and system types of the resources area with the framework, and adds a
 * game data source that collects the scene's mining places. The registration and the source sit in
 * one function, so a single call makes them all known.
 */
#include "resources/ResourcesTypes.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render_data/ParticleEffect.h"
#include "framework/SystemRegistry.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "model/UpgradeConfig.h"
#include "resources/AddResourceSystem.h"
#include "resources/AnimationComponent.h"
#include "resources/HelperComponent.h"
#include "resources/HelpersSystem.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/MiningViewComponent.h"
#include "resources/RecoveryMiningSystem.h"
#include "resources/ResourceCollectSystem.h"
#include "resources/ResourceComponent.h"
#include "resources/ResourceMiningSystem.h"
#include "resources/ResourceSpawnSystem.h"
#include "resources/StackComponent.h"

void RegisterResourcesTypes() {
    Corvel::RegisterComponents<ResourceComponent, StackComponent, HelperComponent, MiningPlaceComponent,
                               MiningViewComponent, AnimationComponent>();
    Corvel::RegisterSystems<ResourceMiningSystem, RecoveryMiningSystem, ResourceSpawnSystem,
                            ResourceCollectSystem, AddResourceSystem, HelpersSystem>();

    // Refills the list from the given scene. Clearing first keeps a second run from listing a
    // place twice or holding on to places of an earlier scene.
    AddGameDataSource("miningPlaces", 60, [](Corvel::GameData& game, engine::Scene& scene) {
        game.miningPlaceComponents.clear();
        for (MiningPlaceComponent* place : scene.FindObjectsOfType<MiningPlaceComponent>()) {
            game.miningPlaceComponents.emplace_back(place);
        }
    });
}
