#pragma once
// The scene registry: key components of the running scene, the configuration
// dictionaries and a few shared figures. Rebuilt at every start, never saved.
#include "engine/core/Ref.h"
#include "model/GameEnums.h"
#include "model/ScreenWindows.h"

#include <map>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

class BuildConfig;
class ResourceConfig;
class PlayerComponent;
class CharacterComponent;
class HelperComponent;
class TutorialArrowComponent;
class MiningPlaceComponent;
class MillComponent;
class BuildComponent;
class WireComponent;
class GeneratorComponent;
class IncomeComponent;

namespace Corvel {

// In the framework's namespace: the bootstrap creates and hands it out.
class GameData : public engine::Object {
public:
    // Cleared while a tour or a ride holds the player; windows hold it through `windows`.
    bool canMove = true;
    ScreenWindows windows;
    // What the stick obeys: no tour or ride, and no window shown or waiting.
    bool CanMove() const { return canMove && !windows.AnyOpen(); }
    int spendEnergy = 0;
    int resultEnergy = 0;
    // What the current mission spends or counts, set as the chain takes it
    // up, so a sale can spare it; empty when it needs no wood or stone.
    std::vector<EResourceType> missionResources;

    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<TutorialArrowComponent> tutorialArrowComponent;
    engine::Ref<engine::Transform> resourceContainer;
    std::vector<engine::Ref<MiningPlaceComponent>> miningPlaceComponents;
    // Places just gone into recovery, listed by the place itself so that the
    // recovery countdown never has to look at the ones standing.
    std::vector<engine::Ref<MiningPlaceComponent>> recoveringPlaces;
    std::vector<engine::Ref<MillComponent>> millComponents;
    std::vector<engine::Ref<BuildComponent>> buildComponents;
    std::vector<engine::Ref<WireComponent>> wireComponents;
    std::vector<engine::Ref<GeneratorComponent>> generatorComponents;
    std::vector<engine::Ref<IncomeComponent>> incomeComponents;

    std::map<EResourceType, const ResourceConfig*> resourcesDict;
    std::map<EObjectType, const BuildConfig*> buildDict;

    std::vector<engine::Ref<CharacterComponent>> characterComponents;
    std::vector<engine::Ref<HelperComponent>> helperComponents;
};

} // namespace Corvel

using Corvel::GameData;
