#pragma once
// Base of every game system: a scene component that works only inside the
// lifecycle hooks. A system takes part in a hook only when its class (or one
// between it and GameSystem) gives the hook its own body; register system
// classes with Corvel::RegisterSystems<T> (SystemRegistry.h), which records that.
#include "engine/core/Component.h"
#include "framework/GameTypes.h"
#include "framework/IGameSystem.h"
#include "framework/Injector.h"

namespace Corvel {

class GameSystem : public engine::Component, public IGameSystem {
public:
    void OnCustomTick() override {}
    void OnFixedUpdate() override {}
    void OnGameEnd() override {}
    void OnGameStart() override {}
    void OnInit() override {}
    void OnLateUpdate() override {}
    void OnStateEnter() override {}
    void OnStateExit() override {}
    void OnUpdate() override {}

    // Injection points of this class; overrides call their base first.
    virtual void DeclareInjections(Injector& in);

protected:
    PlayerData* player = nullptr;
    const GameConfig* config = nullptr;
    GameData* game = nullptr;
};

// A system with the registered screen of class T.
template <class T> class GameSystemWithScreen : public GameSystem {
public:
    void DeclareInjections(Injector& in) override {
        GameSystem::DeclareInjections(in);
        in.Field(screen);
    }

protected:
    GameSystemWithScreen() = default;
    // Read through the handle: a screen that was not registered (its object inactive) is a
    // named error, not a null dereference.
    engine::Ref<T> screen;
};

} // namespace Corvel
