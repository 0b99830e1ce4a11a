#pragma once
// The one component that starts the game and then drives it: on its first
// frame it collects the systems, runs the installers, publishes the shared
// records, announces the start and enters the launch states; afterwards it
// forwards every frame, after-frame pass and physics step to the current state.
#include "engine/core/Asset.h"
#include "framework/Event.h"
#include "framework/FSMProcessor.h"
#include "framework/GameState.h"
#include "framework/GameStateID.h"
#include "framework/GameTypes.h"
#include "framework/Singleton.h"

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

namespace Corvel {

class GameSystem;

using GameStateMachine = FSMProcessor<GameStateID, GameState>;

class Bootstrap : public Singleton<Bootstrap> {
public:
    static constexpr int ExecutionOrder = 500;

    // The live bootstrap; a lookup error when the scene has none.
    static Bootstrap& Required();

    // The framework configuration asset (the game's GameConfig), authored.
    const engine::Asset* config = nullptr;
    // Written by the state installer.
    std::vector<GameStateID> launchStates;
    std::shared_ptr<GameStateMachine> fsm;
    // Offered to the systems by the injection pass, in this order. Empty
    // slots are skipped. Assets are offered too and stay read-only: fields
    // that take them are const pointers.
    std::vector<engine::Object*> itemsToInject;
    // Every active system of the scene, keyed by its concrete class, in search order.
    std::vector<std::pair<std::type_index, GameSystem*>> systems;

    Event<> GamePreStartEvent;
    Event<> GameStartEvent;
    Event<> GameEndEvent;
    Event<> SaveEvent;
    Event<GameStateID> StateEnterEvent;
    Event<GameStateID> StateExitEvent;

    Corvel::PlayerData* PlayerData() const { return playerData; }
    Corvel::GameData* GameData() const { return gameData; }

    // The system registered under exactly T; std::out_of_range when none is.
    template <class T> T* GetSystem() const { return static_cast<T*>(FindSystem(typeid(T))); }

    void ChangeGameState(GameStateID id);
    GameStateID GetCurrentGamestateID() const;
    // std::logic_error before the second state change.
    GameStateID GetLastGamestateID() const;
    GameState* CurrentState() const { return currentState; }
    GameState* LastState() const { return lastState; }

    void SaveGame();
    // Ends the game, saves, and reloads the scene of that build index.
    void GameRestart(int sceneIndex);

    // Keeps a record made during start-up alive as long as the bootstrap.
    engine::Object* Adopt(std::unique_ptr<engine::Object> record);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    template <class F> static void Fields(F& f) { f("config", &Bootstrap::config); }

private:
    void CollectSystems();
    void ProcessInstallers();
    void PublishRecords();
    void LaunchStates();
    GameSystem* FindSystem(std::type_index type) const;

    std::vector<std::unique_ptr<engine::Object>> ownedRecords;
    Corvel::PlayerData* playerData = nullptr;
    Corvel::GameData* gameData = nullptr;
    GameState* currentState = nullptr;
    GameState* lastState = nullptr;
};

} // namespace Corvel
