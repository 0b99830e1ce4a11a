/*
 * Start-up is a chain in which each step reads what earlier ones left behind: installers can add
 * records, launch states and the state machine, PublishRecords then picks the two shared records
 * from the list, and only after that do the start events and the first states run. Once a state is
 * current, the per-frame callbacks go to it alone. Failures in the chain are reported to the world
 * as fatal and thrown on.
 */
#include "framework/Bootstrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/GameSystem.h"
#include "framework/Installer.h"
#include "framework/TypeName.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {

Bootstrap& Bootstrap::Required() {
    Bootstrap* b = Instance();
    if (b == nullptr) {
        throw std::logic_error("no Bootstrap in the scene");
    }
    return *b;
}

void Bootstrap::Start() {
    try {
        // A null config still takes a slot, which the search in PublishRecords skips.
        itemsToInject.push_back(const_cast<engine::Asset*>(config));
        itemsToInject.push_back(Adopt(GameTypes().newGameData()));
        CollectSystems();
        ProcessInstallers();
        PublishRecords();
        GamePreStartEvent.Invoke();
        GameStartEvent.Invoke();
        LaunchStates();
    } catch (...) {
        // A start that could not happen ends the run; the engine's guard
        // still logs it as the end of this callback.
        if (engine::World* world = engine::World::TryCurrent()) {
            world->ReportFatal(std::current_exception());
        }
        throw;
    }
}

engine::Object* Bootstrap::Adopt(std::unique_ptr<engine::Object> record) {
    // The returned pointer stays valid when the vector grows, because only the unique_ptr moves
    // and not the record.
    ownedRecords.push_back(std::move(record));
    return ownedRecords.back().get();
}

void Bootstrap::CollectSystems() {
    systems.clear();
    for (GameSystem* s : gameObject().scene()->FindObjectsOfType<GameSystem>()) {
        // This is the object's most derived class, so GetSystem must name exactly that class;
        // asking for a base class finds nothing. Two systems of one class would share a key, hence
        // the throw.
        const std::type_index type = typeid(*s);
        for (const auto& [known, other] : systems) {
            if (known == type) {
                throw std::invalid_argument("two game systems of the class " + ClassName(type) + ", on '" +
                                            other->gameObject().name + "' and '" + s->gameObject().name +
                                            "'");
            }
        }
        systems.emplace_back(type, s);
    }
}

void Bootstrap::ProcessInstallers() {
    std::vector<Installer*> installers = gameObject().scene()->FindObjectsOfType<Installer>();
    // Lower orders run first, and installers with equal orders keep the sequence in which the
    // scene search returned them.
    std::stable_sort(installers.begin(), installers.end(),
                     [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    for (Installer* installer : installers) {
        installer->Process();
    }
}

void Bootstrap::PublishRecords() {
    const GameTypeBinding& types = GameTypes();
    // Matches the exact class, not derived ones, and the earliest match in the list wins. Throwing
    // here stops the start before any start event is raised.
    auto first = [this](std::type_index type) -> engine::Object* {
        for (engine::Object* item : itemsToInject) {
            if (item != nullptr && std::type_index(typeid(*item)) == type) {
                return item;
            }
        }
        throw std::out_of_range("nothing of the class " + ClassName(type) +
                                " among the items to inject (is a PlayerDataInstaller in the scene?)");
    };
    gameData = types.asGameData(first(types.gameDataType));
    playerData = types.asPlayerData(first(types.playerDataType));
}

void Bootstrap::LaunchStates() {
    // Every listed state is really entered: with A then B, A is entered and left again, and B ends
    // up current with A as the last state.
    for (GameStateID id : launchStates) {
        ChangeGameState(id);
    }
}

void Bootstrap::ChangeGameState(GameStateID id) {
    if (fsm == nullptr) {
        throw std::logic_error("the bootstrap has no state machine (is a GameStateInstaller in the scene?)");
    }
    // The first change has no state to leave, so it raises no exit event and lastState stays null.
    if (currentState != nullptr) {
        StateExitEvent.Invoke(currentState->ID());
        lastState = currentState;
    }
    fsm->ChangeState(id);
    StateEnterEvent.Invoke(id);
    // Assigned last, so while the enter listeners run CurrentState() still gives the state being
    // left; they learn the new one from the id. Reading it from the machine also picks up a change
    // made by a listener.
    currentState = fsm->CurrentState();
}

GameStateID Bootstrap::GetCurrentGamestateID() const {
    if (currentState == nullptr) {
        throw std::logic_error("no game state is current");
    }
    return currentState->ID();
}

GameStateID Bootstrap::GetLastGamestateID() const {
    if (lastState == nullptr) {
        throw std::logic_error("there is no last game state before the second state change");
    }
    return lastState->ID();
}

GameSystem* Bootstrap::FindSystem(std::type_index type) const {
    for (const auto& [known, system] : systems) {
        if (known == type) {
            return system;
        }
    }
    throw std::out_of_range("no game system of the class " + ClassName(type) + " is registered");
}

void Bootstrap::SaveGame() {
    if (SaveEvent.HasSubscribers()) {
        SaveEvent.Invoke();
    }
}

void Bootstrap::GameRestart(int sceneIndex) {
    // The end listeners run before the save, so what they change is in place when the save
    // listeners run.
    GameEndEvent.Invoke();
    SaveEvent.Invoke();
    engine::World::Current().LoadScene(sceneIndex);
}

void Bootstrap::Update() {
    // Null until the first state change finishes, and for good if no state is ever entered.
    if (currentState != nullptr) {
        currentState->Update();
    }
}

void Bootstrap::LateUpdate() {
    if (currentState != nullptr) {
        currentState->LateUpdate();
    }
}

void Bootstrap::FixedUpdate() {
    if (currentState != nullptr) {
        currentState->FixedUpdate();
    }
}

} // namespace Corvel
