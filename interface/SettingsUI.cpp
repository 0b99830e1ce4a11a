/*
 * Runs a settings panel on top of SettingsData. Start loads the stored state, applies it to the
 * audio service, connects the buttons and shows the matching sprites. Each switch then stores the
 * new state, dispatches its signal and refreshes its sprite; the sound switch also updates the
 * audio service before the signal, so listeners find it already applied.
 */
#include "interface/SettingsUI.h"

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Snippets::Settings {

namespace {

void ShowSprite(const engine::Ref<engine::Button>& button, const engine::SpriteId& sprite) {
    if (engine::Button* b = button.Get()) {
        if (auto* image = b->gameObject().GetComponent<engine::Image>()) {
            image->sprite = sprite;
        }
    }
}

// Takes the handler as a member pointer and calls it through a Ref, so a click after the panel is
// gone does nothing.
template <class F> void Bind(const engine::Ref<engine::Button>& button, SettingsUI& panel, F action) {
    if (engine::Button* b = button.Get()) {
        b->onClick.AddListener([self = engine::Ref<SettingsUI>(panel), action] {
            if (SettingsUI* live = self.Get()) {
                (live->*action)();
            }
        });
    }
}

} // namespace

void SettingsUI::Start() {
    // Comes first because ApplySound and both Refresh methods use `_data` without checking it.
    _data.emplace();
    ApplySound();
    Bind(_soundButton, *this, &SettingsUI::SwitchSound);
    Bind(_hapticButton, *this, &SettingsUI::SwitchHaptic);
    RefreshSound();
    RefreshHaptic();
}

void SettingsUI::SwitchSound() {
    // Covers a switch made before Start. The flip is stored at once, so when Start loads the data
    // again it picks up the new state.
    if (!_data) {
        _data.emplace();
    }
    _data->SwitchSound();
    ApplySound();
    OnSoundStateChanged.Dispatch(_data->SoundState());
    RefreshSound();
}

void SettingsUI::SwitchHaptic() {
    if (!_data) {
        _data.emplace();
    }
    _data->SwitchHaptic();
    OnHapticStateChanged.Dispatch(_data->HapticState());
    RefreshHaptic();
}

void SettingsUI::ApplySound() const {
    // Without a current world there is no audio service to set, so the step is skipped.
    if (engine::World* world = engine::World::TryCurrent()) {
        auto& audio = world->GetService<engine::AudioService>();
        audio.SetSoundOn(_data->SoundState());
        audio.SetMasterVolume(_data->MasterVolume());
    }
}

void SettingsUI::RefreshSound() {
    ShowSprite(_soundButton, _data->SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
}

void SettingsUI::RefreshHaptic() {
    ShowSprite(_hapticButton, _data->HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}

} // namespace Snippets::Settings
