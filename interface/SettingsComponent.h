#pragma once
// The game's settings panel: opens and closes with its button and switches
// haptics, a setting kept in the player's saved progress.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
} // namespace engine

class SettingsComponent : public engine::Component {
public:
    // The haptics switch follows the saved flag from this long after the first frame.
    static constexpr float VibrateStatusDelay = 1.0f;

    bool SettingsIsOpen() const { return settingsIsOpen; }

    void Start() override;
    // The clips' events show and hide the panel body.
    bool OnAnimationEvent(const std::string& name) override;

    template <class F> static void Fields(F& f) {
        f("animator", &SettingsComponent::animator);
        f("settingButton", &SettingsComponent::settingButton);
        f("hapticButton", &SettingsComponent::hapticButton);
        f("hapticOff", &SettingsComponent::hapticOff);
        f("panel", &SettingsComponent::panel);
    }

private:
    engine::Routine SetVibrateStatus();
    void SettingsClick();
    void HapticClick();
    void UpdateView();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> hapticButton;
    engine::Ref<engine::GameObject> hapticOff;
    engine::Ref<engine::GameObject> panel;
    bool settingsIsOpen = false;
};
