/*
 * Switches a panel on and off together with lists of other objects, and opens it for chosen game
 * states. Awake has to run first, since it settles the panel and builds the state set.
 */
#include "framework/UIScreen.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace Corvel {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        if (transform().children().empty()) {
            throw std::out_of_range("screen '" + gameObject().name +
                                    "' takes its panel from its first child but has no children");
        }
        screen.Reset(&transform().GetChild(0)->gameObject());
    }
    // A copy: later edits to statesToOpenWith have no effect on TryOpenWithState.
    statesMap = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
    for (const auto& element : elementsToHideOnOpen) {
        if (engine::GameObject* o = element.Get()) {
            o->SetActive(false);
        }
    }
    if (engine::GameObject* panel = screen.Get()) {
        panel->SetActive(true);
    }
}

// Not the reverse of Open: what elementsToHideOnOpen hid stays hidden unless it is also in
// elementsToShowOnHide.
void UIScreen::Close() {
    for (const auto& element : elementsToShowOnHide) {
        if (engine::GameObject* o = element.Get()) {
            o->SetActive(true);
        }
    }
    if (engine::GameObject* panel = screen.Get()) {
        panel->SetActive(false);
    }
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap.contains(id)) {
        Open();
    }
}

bool UIScreen::IsOpen() const {
    const engine::GameObject* panel = screen.Get();
    return panel != nullptr && panel->activeSelf();
}

} // namespace Corvel
