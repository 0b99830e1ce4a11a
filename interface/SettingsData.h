#pragma once
// The settings panel's own sound and haptic switches, one integer per key in
// the preference store: 1 is on, anything else stored is off, no key is on.
// Beside them the volumes (percent) and whether the game keeps running when
// its window is in the background.
#include <array>
#include <string_view>

namespace Snippets::Settings {

// The master and one volume per bus of the mixer.
enum class Volume { Master, Effects, Ambience, Interface, Music };
constexpr int VolumeCount = 5;

class SettingsData {
public:
    static constexpr std::string_view SoundKey = "game.sound.state";
    static constexpr std::string_view HapticKey = "game.haptic.state";
    // Volumes in percent, 0..100; a missing or unreadable one reads as its default.
    static constexpr std::string_view VolumeKey = "game.sound.volume";
    static constexpr std::array<std::string_view, VolumeCount> VolumeKeys = {
        VolumeKey, "game.sound.effects", "game.sound.ambience", "game.sound.interface", "game.sound.music"};
    // The music is a quiet bed a player turns up, not one they must find to turn off.
    static constexpr std::array<int, VolumeCount> DefaultPercent = {100, 100, 100, 100, 0};
    // 1: keep playing in the background; anything else: pause there.
    static constexpr std::string_view BackgroundKey = "game.play.background";

    SettingsData();

    bool SoundState() const { return soundState; }
    bool HapticState() const { return hapticState; }
    bool PlayInBackground() const { return playInBackground; }
    // 0..1
    float GetVolume(Volume which) const { return volumes[size_t(which)]; }
    float MasterVolume() const { return GetVolume(Volume::Master); }

    // Each flips one switch and stores it at once.
    void SwitchSound();
    void SwitchHaptic();
    void SwitchPlayInBackground();
    // Clamped to 0..1 and stored at once, as a whole percent.
    void SetVolume(Volume which, float volume);

private:
    bool soundState = true;
    bool hapticState = true;
    bool playInBackground = false;
    std::array<float, VolumeCount> volumes{};
};

} // namespace Snippets::Settings
