#pragma once
// A self-contained settings panel with sound and haptic switches of its own
// (SettingsData). The sound switch, the volume sliders (master and one per
// bus) and the background switch drive the engine; the haptic switch is only
// its own.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render_data/Sprite.h"
#include "engine/signals/Signal.h"
#include "interface/SettingsData.h"

#include <optional>

namespace engine {
class Button;
class Slider;
class Text;
} // namespace engine

namespace Snippets::Settings {

class SettingsUI : public engine::Component {
public:
    engine::Signal<bool> OnSoundStateChanged;
    engine::Signal<bool> OnHapticStateChanged;

    // Before the first frame these read the stored switches.
    bool SoundState() const { return _data ? _data->SoundState() : SettingsData().SoundState(); }
    bool HapticState() const { return _data ? _data->HapticState() : SettingsData().HapticState(); }
    engine::Button* CloseButton() const { return _closeButton.Get(); }

    void Start() override;
    void SwitchSound();
    void SwitchHaptic();
    void SwitchPlayInBackground();
    void SetVolume(Volume which, float volume);

    template <class F> static void Fields(F& f) {
        f("_soundEnabledSprite", &SettingsUI::_soundEnabledSprite);
        f("_soundDisabledSprite", &SettingsUI::_soundDisabledSprite);
        f("_hapticEnabledSprite", &SettingsUI::_hapticEnabledSprite);
        f("_hapticDisabledSprite", &SettingsUI::_hapticDisabledSprite);
        f("_soundButton", &SettingsUI::_soundButton);
        f("_hapticButton", &SettingsUI::_hapticButton);
        f("_closeButton", &SettingsUI::_closeButton);
        f("_masterSlider", &SettingsUI::_masterSlider);
        f("_effectsSlider", &SettingsUI::_effectsSlider);
        f("_ambienceSlider", &SettingsUI::_ambienceSlider);
        f("_interfaceSlider", &SettingsUI::_interfaceSlider);
        f("_musicSlider", &SettingsUI::_musicSlider);
        f("_backgroundButton", &SettingsUI::_backgroundButton);
        f("_backgroundLabel", &SettingsUI::_backgroundLabel);
    }

private:
    void RefreshSound();
    void RefreshHaptic();
    void RefreshBackground();
    void ApplySound() const;
    engine::Ref<engine::Slider>& SliderOf(Volume which);

    engine::SpriteId _soundEnabledSprite;
    engine::SpriteId _soundDisabledSprite;
    engine::SpriteId _hapticEnabledSprite;
    engine::SpriteId _hapticDisabledSprite;
    engine::Ref<engine::Button> _soundButton;
    engine::Ref<engine::Button> _hapticButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Slider> _masterSlider;
    engine::Ref<engine::Slider> _effectsSlider;
    engine::Ref<engine::Slider> _ambienceSlider;
    engine::Ref<engine::Slider> _interfaceSlider;
    engine::Ref<engine::Slider> _musicSlider;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::Text> _backgroundLabel;
    std::optional<SettingsData> _data;
};

} // namespace Snippets::Settings
