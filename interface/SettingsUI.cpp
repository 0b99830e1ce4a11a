#include "interface/SettingsUI.h"

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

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
    _data.emplace();
    ApplySound();
    Bind(_soundButton, *this, &SettingsUI::SwitchSound);
    Bind(_hapticButton, *this, &SettingsUI::SwitchHaptic);
    Bind(_backgroundButton, *this, &SettingsUI::SwitchPlayInBackground);
    for (int v = 0; v < VolumeCount; ++v) {
        if (engine::Slider* slider = SliderOf(Volume(v)).Get()) {
            // The sliders read in percent.
            slider->SetMinValue(0);
            slider->SetMaxValue(100);
            slider->SetWholeNumbers(true);
            slider->SetValueWithoutNotify(_data->GetVolume(Volume(v)) * 100);
            slider->onValueChanged.AddListener([self = engine::Ref<SettingsUI>(*this), v](float value) {
                if (SettingsUI* live = self.Get()) {
                    live->SetVolume(Volume(v), value / 100);
                }
            });
        }
    }
    RefreshSound();
    RefreshHaptic();
    RefreshBackground();
}

engine::Ref<engine::Slider>& SettingsUI::SliderOf(Volume which) {
    switch (which) {
    case Volume::Effects:
        return _effectsSlider;
    case Volume::Ambience:
        return _ambienceSlider;
    case Volume::Interface:
        return _interfaceSlider;
    case Volume::Music:
        return _musicSlider;
    case Volume::Master:
        break;
    }
    return _masterSlider;
}

void SettingsUI::SetVolume(Volume which, float volume) {
    if (!_data) {
        _data.emplace();
    }
    _data->SetVolume(which, volume);
    ApplySound();
}

void SettingsUI::SwitchPlayInBackground() {
    if (!_data) {
        _data.emplace();
    }
    _data->SwitchPlayInBackground();
    ApplySound();
    RefreshBackground();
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
    if (engine::World* world = engine::World::TryCurrent()) {
        auto& audio = world->GetService<engine::AudioService>();
        audio.SetSoundOn(_data->SoundState());
        audio.SetMasterVolume(_data->MasterVolume());
        audio.SetBusVolume(engine::SoundBus::Effects, _data->GetVolume(Volume::Effects));
        audio.SetBusVolume(engine::SoundBus::Ambience, _data->GetVolume(Volume::Ambience));
        audio.SetBusVolume(engine::SoundBus::Interface, _data->GetVolume(Volume::Interface));
        audio.SetBusVolume(engine::SoundBus::Music, _data->GetVolume(Volume::Music));
        world->SetRunInBackground(_data->PlayInBackground());
    }
}

void SettingsUI::RefreshSound() {
    ShowSprite(_soundButton, _data->SoundState() ? _soundEnabledSprite : _soundDisabledSprite);
}

void SettingsUI::RefreshBackground() {
    if (engine::Text* label = _backgroundLabel.Get()) {
        label->SetText(_data->PlayInBackground() ? "Keep playing in the background: on"
                                                 : "Keep playing in the background: off");
    }
}

void SettingsUI::RefreshHaptic() {
    ShowSprite(_hapticButton, _data->HapticState() ? _hapticEnabledSprite : _hapticDisabledSprite);
}

} // namespace Snippets::Settings
