/*
 * Drives the settings panel from its two buttons. A click on the settings button fires an animator
 * trigger, and events in the clips come back through OnAnimationEvent to show or hide the panel
 * body. The haptics button flips the flag in the player's saved data, which is the source for both
 * the engine's haptics state and the "off" mark.
 */
#include "interface/SettingsComponent.h"

#include "engine/animation/Animator.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Button.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

void SettingsComponent::Start() {
    // The listeners capture this reference instead of `this`, so a click after the component is
    // gone does nothing.
    const engine::Ref<SettingsComponent> self(this);
    if (engine::Button* button = settingButton.Get()) {
        button->onClick.AddListener([self] {
            if (SettingsComponent* live = self.Get()) {
                live->SettingsClick();
            }
        });
    }
    if (engine::Button* button = hapticButton.Get()) {
        button->onClick.AddListener([self] {
            if (SettingsComponent* live = self.Get()) {
                live->HapticClick();
            }
        });
    }
    StartRoutine(SetVibrateStatus());
}

engine::Routine SettingsComponent::SetVibrateStatus() {
    co_await engine::WaitForSecondsRealtime{VibrateStatusDelay};
    // With no player data loaded by then, the engine's haptics state is left as it was.
    if (const PlayerData* player = SessionPlayerData()) {
        engine::Haptics::SetEnabled(player->haptic);
    }
}

void SettingsComponent::SettingsClick() {
    if (engine::Animator* panel = animator.Get()) {
        // Chosen from the state before the flip, while the sound below uses the state after it: an
        // open panel gets "Close", the flag turns false, and "window.close" plays.
        panel->SetTrigger(settingsIsOpen ? "Close" : "Open");
    }
    settingsIsOpen = !settingsIsOpen;
    engine::PlaySound(settingsIsOpen ? "window.open" : "window.close");
    engine::Haptics::LightImpact();
    // Refreshed on opening, since the haptic flag may have changed while the panel was closed.
    if (settingsIsOpen) {
        UpdateView();
    }
}

void SettingsComponent::HapticClick() {
    PlayerData* player = SessionPlayerData();
    if (player == nullptr) {
        engine::Log::Error("SettingsComponent: no player data to switch haptics in");
        return;
    }
    // Before the switch: turning haptics off is felt, turning them on is not.
    engine::Haptics::LightImpact();
    player->haptic = !player->haptic;
    RequestGameSave();
    engine::Haptics::SetEnabled(player->haptic);
    UpdateView();
}

void SettingsComponent::UpdateView() {
    const PlayerData* player = SessionPlayerData();
    if (engine::GameObject* mark = hapticOff.Get(); mark != nullptr && player != nullptr) {
        // The mark means "off", so it is active exactly when haptics are disabled.
        mark->SetActive(!player->haptic);
    }
}

// Returns true for the two panel events, even if no panel is assigned, and false for other names.
bool SettingsComponent::OnAnimationEvent(const std::string& name) {
    const bool show = name == "ShowSettingsPanel";
    if (!show && name != "HideSettingsPanel") {
        return false;
    }
    if (engine::GameObject* body = panel.Get()) {
        body->SetActive(show);
    }
    return true;
}
