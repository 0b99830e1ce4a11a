/*
 * Turns the scene's state components into a wired state machine. Process first builds one state
 * per component, then registers and subscribes them, then joins the shared ones, and last gives
 * the bootstrap the machine and the launch list. A Bootstrap must exist by the time states are
 * subscribed.
 */
#include "framework/GameStateInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/GameStateComponent.h"

namespace Corvel {

void GameStateInstaller::Process() {
    // With useArray off, the list holds just firstGameState and gameStatesOrder is ignored.
    const std::vector<GameStateID> launch =
        useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};
    const std::vector<GameStateComponent*> components =
        gameObject().scene()->FindObjectsOfType<GameStateComponent>();
    std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>> states;
    for (GameStateComponent* c : components) {
        // Ids must be unique because states are looked up by id later. A duplicate throws before
        // anything is registered or subscribed.
        for (const auto& entry : states) {
            if (entry.first == c->ID()) {
                throw std::invalid_argument("two game state components with the id " + ToString(c->ID()) +
                                            " (the second on '" + c->gameObject().name + "')");
            }
        }
        states.emplace_back(c->ID(), c->CreateState());
    }
    InitializeFSM(components, states);
    // Joining waits until every state is registered, as a component may name a state whose
    // component comes later in the list.
    HandleSharedStates(components);
    Bootstrap& bootstrap = Bootstrap::Required();
    bootstrap.launchStates = launch;
    bootstrap.fsm = fsm;
}

void GameStateInstaller::InitializeFSM(
    const std::vector<GameStateComponent*>& components,
    const std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>>& states) {
    fsm = std::make_shared<GameStateMachine>();
    for (GameStateComponent* c : components) {
        for (const auto& [key, state] : states) {
            // Process has refused duplicate ids, so the first match is the only one.
            if (key == c->ID()) {
                fsm->AddState(key, state);
                SubscribeStateToEvents(state);
                break;
            }
        }
    }
}

void GameStateInstaller::HandleSharedStates(const std::vector<GameStateComponent*>& components) {
    for (GameStateComponent* c : components) {
        // The two additional lists count only when the flag is set; filled lists alone join
        // nothing.
        if (!c->UseAdditionalStates()) {
            continue;
        }
        const auto& state = fsm->GetState(c->ID());
        std::vector<GameState*> begining;
        std::vector<GameState*> end;
        for (GameStateID other : c->AdditionalStatesInTheBegining()) {
            begining.push_back(fsm->GetState(other).get());
        }
        for (GameStateID other : c->AdditionalStatesInTheEnd()) {
            end.push_back(fsm->GetState(other).get());
        }
        state->JoinStates(begining, end);
    }
}

void GameStateInstaller::SubscribeStateToEvents(const std::shared_ptr<GameState>& state) {
    // The machine owns its states and the bootstrap owns the machine, so the
    // raw pointers below live as long as the events that call them.
    GameState* s = state.get();
    Bootstrap& bootstrap = Bootstrap::Required();
    // Every state hears every enter and exit event and compares the id itself, so only the
    // matching state reacts.
    fsm->OnStateEnter.Subscribe([s](GameStateID id) { s->EnterState(id); });
    fsm->OnStateExit.Subscribe([s](GameStateID id) { s->ExitState(id); });
    // A joined state can be started through another state's walk first; its own call then finds an
    // empty list.
    bootstrap.GameStartEvent.Subscribe([s] { s->GameStart(); });
    bootstrap.GameEndEvent.Subscribe([s] { s->GameEnd(); });
}

} // namespace Corvel
