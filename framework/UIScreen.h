#pragma once
// One interface panel: open means its panel object is active. Opening hides
// and closing shows the listed other objects.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/GameStateID.h"
#include "framework/IUIScreen.h"

#include <set>
#include <vector>

namespace engine {
class GameObject;
}

namespace Corvel {

class UIScreen : public engine::Component, public IUIScreen {
public:
    bool shouldOpenWithState = false;
    // Take the panel from the first child instead of `screen`.
    bool getScreenFromChild = true;
    engine::Ref<engine::GameObject> screen;
    std::vector<GameStateID> statesToOpenWith;
    // Authoring switches only; the lists below apply either way.
    bool hideElementsOnOpen = false;
    bool showElementsOnHide = false;
    std::vector<engine::Ref<engine::GameObject>> elementsToHideOnOpen;
    std::vector<engine::Ref<engine::GameObject>> elementsToShowOnHide;

    void Awake() override;

    void Open() override;
    void Close() override;
    // Called once when the screen manager registers the screen.
    virtual void Subscribe() {}
    void TryOpenWithState(GameStateID id);

    bool IsOpen() const;

    template <class F> static void Fields(F& f) {
        f("shouldOpenWithState", &UIScreen::shouldOpenWithState);
        f("getScreenFromChild", &UIScreen::getScreenFromChild);
        f("screen", &UIScreen::screen);
        f("statesToOpenWith", &UIScreen::statesToOpenWith);
        f("hideElementsOnOpen", &UIScreen::hideElementsOnOpen);
        f("showElementsOnHide", &UIScreen::showElementsOnHide);
        f("elementsToHideOnOpen", &UIScreen::elementsToHideOnOpen);
        f("elementsToShowOnHide", &UIScreen::elementsToShowOnHide);
    }

private:
    std::set<GameStateID> statesMap;
};

} // namespace Corvel
