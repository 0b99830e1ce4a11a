/*
 * Prepares the scene for play: it fills the shared game registry with configurations and scene
 * objects, then ties resource changes to the HUD. The order matters, because the first HUD refresh
 * reads the player component stored in the registry a few steps earlier. The first-launch check
 * runs beside this as a routine.
 */
#include "interface/InitGameSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/signals/SignalHub.h"
#include "interface/BrindleHelper.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/GameDataSources.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"

#include <stdexcept>

namespace {

// emplace leaves an existing entry alone and reports false, so a second configuration for the same
// key throws instead of being silently ignored.
template <class K, class V> void AddUnique(std::map<K, V>& dictionary, K key, V value, const char* what) {
    if (!dictionary.emplace(key, value).second) {
        throw std::invalid_argument(std::string("InitGameSystem: two ") + what + " configurations for " +
                                    EnumName(key));
    }
}

} // namespace

void InitGameSystem::OnInit() {
    engine::Time::SetTimeScale(1);
    StartRoutine(FirstLaunch());

    for (const ResourceConfig* config : resourceConfigs) {
        AddUnique(game->resourcesDict, config->Type, config, "resource");
    }
    for (const BuildConfig* config : buildConfigs) {
        AddUnique(game->buildDict, config->ObjectType, config, "build");
    }

    engine::Scene& scene = *gameObject().scene();
    game->playerComponent.Reset(scene.FindObjectOfType<PlayerComponent>());
    // Emptied first, so the list holds just the characters found in this scene.
    game->characterComponents.clear();
    for (CharacterComponent* character : scene.FindObjectsOfType<CharacterComponent>()) {
        game->characterComponents.emplace_back(character);
    }
    // Mills, income buildings, zones, wires, generators, mining places and the guide arrow.
    FillGameDataFromSources(*game, scene);

    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [hud = engine::Ref<GameUIScreen>(screen)](EResourceType type) {
            if (GameUIScreen* live = hud.Get()) {
                live->UpdateResources(type);
            }
        });
    // The signal covers later changes only; this loop shows the starting counts.
    for (EResourceType type : AllResourceTypes) {
        screen->UpdateResources(type);
    }
}

engine::Routine InitGameSystem::FirstLaunch() {
    co_await engine::WaitForSeconds{0.1f};
    if (player->firstLaunchCompleted) {
        co_return;
    }
    // Runs while the flag is still unset; setting it and requesting a save keeps later launches
    // from sending the event or switching haptics back on.
    BrindleHelper::Instance().CustomEvent("first_game_launch");
    player->haptic = true;
    player->firstLaunchCompleted = true;
    RequestGameSave();
}
