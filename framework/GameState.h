#pragma once
// A named group of game systems with one list per hook. The per-frame lists
// stay empty during the frame the state is built in and are filled from the
// next frame on.
#include "engine/core/Ref.h"
#include "framework/GameStateID.h"
#include "framework/IGameSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Component;
}

namespace Corvel {

class GameSystem;

class GameState {
public:
    // Throws std::logic_error for a system class that was never registered.
    GameState(GameStateID id, const std::vector<GameSystem*>& systems);

    GameStateID ID() const { return id; }
    const std::vector<GameSystem*>& Systems() const { return systems; }
    const std::vector<GameState*>& StatesIncludingSubstates() const { return statesIncludingSubstates; }

    // Joined states run before and after this one's own systems.
    void JoinStates(const std::vector<GameState*>& statesInTheBegining,
                    const std::vector<GameState*>& statesInTheEnd);

    void GameStart();
    void Init();
    void GameEnd();
    void EnterState(GameStateID stateId);
    void ExitState(GameStateID stateId);
    void Update();
    void LateUpdate();
    void FixedUpdate();

    struct Entry {
        engine::Ref<engine::Component> host; // the system's component, so a destroyed one is skipped
        IGameSystem* system = nullptr;
    };
    using List = std::vector<Entry>;
    struct Data {
        List GameStartingSystems;
        List StateEnteringSystems;
        List InitingSystems;
        List UpdatingSystems;
        List LateUpdatingSystems;
        List FixedUpdatingSystems;
        List TickingSystems;
        List StateExitingSystems;
        List GameEndingSystems;
    };
    const Data& data() const { return lists; }

private:
    List Collect(uint32_t hook) const;
    void FillFrameListsWhenDue();

    GameStateID id;
    std::vector<GameSystem*> systems;
    std::vector<uint32_t> hooks; // per system, in Systems order
    std::vector<GameState*> statesIncludingSubstates;
    Data lists;
    uint64_t builtInFrame = 0;
    bool frameListsFilled = false;
};

} // namespace Corvel
