#pragma once
// Builds the game states from the scene's state components, registers them
// in a new state machine, joins substates and hands the bootstrap its
// machine and launch list.
#include "framework/Bootstrap.h"
#include "framework/Installer.h"

#include <memory>
#include <vector>

namespace Corvel {

class GameStateComponent;

class GameStateInstaller : public Installer {
public:
    bool useArray = false;
    GameStateID firstGameState = GameStateID::Loading;
    std::vector<GameStateID> gameStatesOrder;
    std::shared_ptr<GameStateMachine> fsm;

    int Order() const override { return 1; }
    void Process() override;

    template <class F> static void Fields(F& f) {
        f("useArray", &GameStateInstaller::useArray);
        f("firstGameState", &GameStateInstaller::firstGameState);
        f("gameStatesOrder", &GameStateInstaller::gameStatesOrder);
    }

private:
    void InitializeFSM(const std::vector<GameStateComponent*>& components,
                       const std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>>& states);
    void HandleSharedStates(const std::vector<GameStateComponent*>& components);
    void SubscribeStateToEvents(const std::shared_ptr<GameState>& state);
};

} // namespace Corvel
