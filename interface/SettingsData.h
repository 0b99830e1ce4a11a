#pragma once
// The settings panel's own sound and haptic switches, one integer per key in
// the preference store: 1 is on, anything else stored is off, no key is on.
#include <string_view>

namespace Snippets::Settings {

class SettingsData {
public:
    static constexpr std::string_view SoundKey = "game.sound.state";
    static constexpr std::string_view HapticKey = "game.haptic.state";
    // Master volume in percent, 0..100; missing or unreadable reads as 100.
    static constexpr std::string_view VolumeKey = "game.sound.volume";

    SettingsData();

    bool SoundState() const { return soundState; }
    bool HapticState() const { return hapticState; }
    // 0..1
    float MasterVolume() const { return masterVolume; }

    // Each flips one switch and stores it at once.
    void SwitchSound();
    void SwitchHaptic();

private:
    bool soundState = true;
    bool hapticState = true;
    float masterVolume = 1;
};

} // namespace Snippets::Settings
