/*
 * Turns the bootstrap, its state machine and the UI screens into one JSON object. With no
 * bootstrap in the scene the result is just its "bootstrap" flag set to false. Otherwise each
 * state lists its own systems by class and, under "runs", the states its start, init, update and
 * end calls walk, in that order, so joined substates show up there.
 */
#include "framework/FrameworkDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/Bootstrap.h"
#include "framework/GameSystem.h"
#include "framework/TypeName.h"
#include "framework/UIManager.h"

#include <nlohmann/json.hpp>

namespace Corvel {

namespace {
// A null state becomes JSON null, so its key stays in the dump; Menu becomes {"name": "Menu",
// "id": 1}.
nlohmann::json StateId(const GameState* state) {
    if (state == nullptr) {
        return nullptr;
    }
    return {{"name", ToString(state->ID())}, {"id", static_cast<int>(state->ID())}};
}
} // namespace

nlohmann::json DumpFrameworkState(engine::World& world) {
    nlohmann::json out = nlohmann::json::object();
    Bootstrap* bootstrap = world.scene().FindObjectOfType<Bootstrap>();
    if (bootstrap == nullptr) {
        out["bootstrap"] = false;
        return out;
    }
    out["bootstrap"] = true;
    out["currentState"] = StateId(bootstrap->CurrentState());
    out["lastState"] = StateId(bootstrap->LastState());
    nlohmann::json launch = nlohmann::json::array();
    for (GameStateID id : bootstrap->launchStates) {
        launch.push_back(ToString(id));
    }
    out["launchStates"] = launch;
    nlohmann::json states = nlohmann::json::array();
    // GameStateInstaller::Process hands the machine over; without one, "states" is an empty array
    // rather than a missing key.
    if (bootstrap->fsm != nullptr) {
        for (const auto& state : bootstrap->fsm->GetAllStates()) {
            nlohmann::json s = StateId(state.get());
            s["systems"] = nlohmann::json::array();
            for (const GameSystem* system : state->Systems()) {
                // The pointer is dereferenced so that typeid reports the system's own class, not
                // GameSystem.
                s["systems"].push_back(ClassName(typeid(*system)));
            }
            s["runs"] = nlohmann::json::array();
            for (const GameState* joined : state->StatesIncludingSubstates()) {
                s["runs"].push_back(ToString(joined->ID()));
            }
            states.push_back(s);
        }
    }
    out["states"] = states;
    nlohmann::json screens = nlohmann::json::array();
    for (const UIScreen* screen : UIManager::Screens()) {
        screens.push_back({{"class", ClassName(typeid(*screen))},
                           {"object", screen->gameObject().name},
                           {"open", screen->IsOpen()}});
    }
    out["screens"] = screens;
    return out;
}

} // namespace Corvel
