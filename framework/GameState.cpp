/*
 * Runs the lifecycle hooks of a group of systems through lists that hold just the systems taking
 * part in each hook. The constructor fills the start, enter, init, exit and end lists; the
 * per-frame lists follow in a later frame. Start, init, end and the three update calls walk this
 * state and the states joined to it, while the enter and exit hooks run for this state's own
 * systems. Start, init and end lists are emptied as they run, so those hooks fire at most once per
 * built state.
 */
#include "framework/GameState.h"

#include "engine/core/Time.h"
#include "framework/SystemHooks.h"

namespace Corvel {

namespace {
using List = GameState::List;

// The handle is tested right before each call, so a system destroyed by an earlier hook in the
// same pass is skipped and its raw pointer is not followed.
template <class Call> void Run(const List& list, Call call) {
    for (const auto& entry : list) {
        if (entry.host.Get() != nullptr) {
            call(*entry.system);
        }
    }
}
} // namespace

// The state lists itself first, so the walks cover its own systems even without joins. The stored
// pointer ties it to this address: a copy would still walk the original.
GameState::GameState(GameStateID stateId, const std::vector<GameSystem*>& stateSystems)
    : id(stateId), systems(stateSystems), statesIncludingSubstates{this},
      builtInFrame(engine::Time::frameCount()) {
    // The hook bits must be complete before the first Collect, which reads them by the system's
    // position.
    for (GameSystem* s : systems) {
        hooks.push_back(SystemHooks::Of(*s));
    }
    lists.GameStartingSystems = Collect(HookGameStart);
    lists.StateEnteringSystems = Collect(HookStateEnter);
    lists.InitingSystems = Collect(HookInit);
    lists.StateExitingSystems = Collect(HookStateExit);
    lists.GameEndingSystems = Collect(HookGameEnd);
}

List GameState::Collect(uint32_t hook) const {
    List out;
    for (size_t i = 0; i < systems.size(); ++i) {
        // With bits {init} and {init, update} for two systems, collecting update yields the second
        // one and collecting init yields both, in system order.
        if ((hooks[i] & hook) != 0) {
            out.push_back({engine::Ref<engine::Component>(systems[i]), systems[i]});
        }
    }
    return out;
}

// Stands in for yielding to the main loop once: the lists appear in the
// first frame after the one the state was built in.
void GameState::FillFrameListsWhenDue() {
    // For a state built in frame 10, calls during frame 10 return here, the first call in frame 11
    // fills the lists, and later calls stop at the flag.
    if (frameListsFilled || engine::Time::frameCount() <= builtInFrame) {
        return;
    }
    frameListsFilled = true;
    lists.UpdatingSystems = Collect(HookUpdate);
    lists.LateUpdatingSystems = Collect(HookLateUpdate);
    lists.FixedUpdatingSystems = Collect(HookFixedUpdate);
    lists.TickingSystems = Collect(HookCustomTick);
}

void GameState::JoinStates(const std::vector<GameState*>& statesInTheBegining,
                           const std::vector<GameState*>& statesInTheEnd) {
    // Joining A before and B after state S gives {A, S, B}. Substates of A and B are not followed,
    // since the walks use each listed state's own lists.
    std::vector<GameState*> joined = statesInTheBegining;
    joined.insert(joined.end(), statesIncludingSubstates.begin(), statesIncludingSubstates.end());
    joined.insert(joined.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    statesIncludingSubstates = std::move(joined);
}

void GameState::GameStart() {
    for (GameState* s : statesIncludingSubstates) {
        // The list is taken out before it runs, so a nested call, or another state that joined the
        // same one, finds it empty and starts nothing twice.
        List list = std::move(s->lists.GameStartingSystems);
        s->lists.GameStartingSystems.clear();
        Run(list, [](IGameSystem& g) { g.OnGameStart(); });
    }
}

void GameState::Init() {
    for (GameState* s : statesIncludingSubstates) {
        List list = std::move(s->lists.InitingSystems);
        s->lists.InitingSystems.clear();
        Run(list, [](IGameSystem& g) { g.OnInit(); });
    }
}

void GameState::GameEnd() {
    for (GameState* s : statesIncludingSubstates) {
        List list = std::move(s->lists.GameEndingSystems);
        s->lists.GameEndingSystems.clear();
        Run(list, [](IGameSystem& g) { g.OnGameEnd(); });
    }
}

void GameState::EnterState(GameStateID stateId) {
    if (stateId != id) {
        return;
    }
    // Init hooks, those of joined states included, come before the enter hooks. On a second entry
    // the init lists are already empty and just the enter hooks run.
    Init();
    Run(lists.StateEnteringSystems, [](IGameSystem& g) { g.OnStateEnter(); });
}

void GameState::ExitState(GameStateID stateId) {
    if (stateId != id) {
        return;
    }
    Run(lists.StateExitingSystems, [](IGameSystem& g) { g.OnStateExit(); });
}

void GameState::Update() {
    for (GameState* s : statesIncludingSubstates) {
        // Checked on the walked state, not on this one, because each state has its own build frame
        // and lists.
        s->FillFrameListsWhenDue();
        Run(s->lists.UpdatingSystems, [](IGameSystem& g) { g.OnUpdate(); });
    }
}

void GameState::LateUpdate() {
    for (GameState* s : statesIncludingSubstates) {
        s->FillFrameListsWhenDue();
        Run(s->lists.LateUpdatingSystems, [](IGameSystem& g) { g.OnLateUpdate(); });
    }
}

void GameState::FixedUpdate() {
    for (GameState* s : statesIncludingSubstates) {
        s->FillFrameListsWhenDue();
        Run(s->lists.FixedUpdatingSystems, [](IGameSystem& g) { g.OnFixedUpdate(); });
    }
}

} // namespace Corvel
