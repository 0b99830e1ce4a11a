#include "interface/SettingsData.h"

#include "engine/storage/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace Snippets::Settings {

namespace {

bool Load(std::string_view key, bool missing = true) {
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(key)) {
        return missing;
    }
    // A text under the key is a stored value other than 1, so it reads as off.
    return store.GetInt(key, 0) == 1;
}

float LoadVolume(Volume which) {
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    const std::string_view key = SettingsData::VolumeKeys[size_t(which)];
    const int fallback = SettingsData::DefaultPercent[size_t(which)];
    const int percent = store.HasKey(key) ? store.GetInt(key, fallback) : fallback;
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}

void Store(std::string_view key, bool state) {
    engine::PreferenceStore::Current().SetInt(key, state ? 1 : 0);
}

} // namespace

SettingsData::SettingsData()
    : soundState(Load(SoundKey)), hapticState(Load(HapticKey)), playInBackground(Load(BackgroundKey, false)) {
    for (int v = 0; v < VolumeCount; ++v) {
        volumes[size_t(v)] = LoadVolume(Volume(v));
    }
}

void SettingsData::SwitchSound() {
    soundState = !soundState;
    Store(SoundKey, soundState);
}

void SettingsData::SwitchHaptic() {
    hapticState = !hapticState;
    Store(HapticKey, hapticState);
}

void SettingsData::SwitchPlayInBackground() {
    playInBackground = !playInBackground;
    Store(BackgroundKey, playInBackground);
}

void SettingsData::SetVolume(Volume which, float volume) {
    const int percent =
        std::isfinite(volume) ? static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100)) : 100;
    volumes[size_t(which)] = static_cast<float>(percent) / 100.0f;
    engine::PreferenceStore::Current().SetInt(VolumeKeys[size_t(which)], percent);
}

} // namespace Snippets::Settings
