#pragma once
// The player-upgrade window: a dimmed backdrop and a panel that scales open,
// one row per upgrade kind, and a close button.
#include "engine/core/Ref.h"
#include "framework/Event.h"
#include "framework/UIScreen.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine

class UpgradeButtonComponent;

class UpgradeUIScreen : public Corvel::UIScreen {
public:
    float animDuration = 0.2f;

    Corvel::Event<> OnClickClose;
    Corvel::Event<> OnScreenOpen;
    Corvel::Event<> OnStartHide;

    UpgradeUIScreen() { getScreenFromChild = true; }

    const std::vector<engine::Ref<UpgradeButtonComponent>>& UpgradeButtonList() const {
        return upgradeButtonList;
    }
    engine::GameObject* UpgradesWindow() const { return upgradesWindow.Get(); }
    engine::Button* CloseButton() const { return closeButton.Get(); }

    void Show();
    // Without animation the panel snaps shut; `onHidden` runs once hiding is over.
    void Hide(bool needAnim, std::function<void()> onHidden);
    void Subscribe() override;

    template <class F> static void Fields(F& f) {
        Corvel::UIScreen::Fields(f);
        f("upgradesWindow", &UpgradeUIScreen::upgradesWindow);
        f("background", &UpgradeUIScreen::background);
        f("closeButton", &UpgradeUIScreen::closeButton);
        f("upgradeButtonList", &UpgradeUIScreen::upgradeButtonList);
        f("animDuration", &UpgradeUIScreen::animDuration);
    }

private:
    engine::Ref<engine::GameObject> upgradesWindow;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<UpgradeButtonComponent>> upgradeButtonList;
};
