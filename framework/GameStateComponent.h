#pragma once
// One game state in the scene: its object and everything below it hold the
// state's systems, collected depth-first, parents before children.
#include "engine/core/Component.h"
#include "framework/GameStateID.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace Corvel {

class GameState;
class GameSystem;

class GameStateComponent : public engine::Component {
public:
    GameStateID id = GameStateID::Loading;
    bool useAdditionalStates = false;
    std::vector<GameStateID> additionalStatesInTheBegining;
    std::vector<GameStateID> additionalStatesInTheEnd;
    // Class names of the collected systems, for people reading a dump; code never reads it.
    std::vector<std::string> systemNames;

    GameStateID ID() const { return id; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    const std::vector<GameStateID>& AdditionalStatesInTheBegining() const {
        return additionalStatesInTheBegining;
    }
    const std::vector<GameStateID>& AdditionalStatesInTheEnd() const { return additionalStatesInTheEnd; }

    // Builds a new state every call.
    std::shared_ptr<GameState> CreateState();
    std::shared_ptr<GameState> GetState();

    template <class F> static void Fields(F& f) {
        f("id", &GameStateComponent::id);
        f("useAdditionalStates", &GameStateComponent::useAdditionalStates);
        f("additionalStatesInTheBegining", &GameStateComponent::additionalStatesInTheBegining);
        f("additionalStatesInTheEnd", &GameStateComponent::additionalStatesInTheEnd);
    }

private:
    static void GetSystemsRecursively(std::vector<GameSystem*>& list, engine::Transform& transform);
    void FillSystemNames(const std::vector<GameSystem*>& list);

    std::shared_ptr<GameState> state;
};

} // namespace Corvel
