/*
 * Reads the sound and haptic switches and the volume from the preference store once, at
 * construction, and writes a switch back on each flip. The getters return the copies in memory, so
 * a later change made directly in the store is not seen by an existing object.
 */
#include "interface/SettingsData.h"

#include "engine/storage/PreferenceStore.h"

namespace Snippets::Settings {

namespace {

bool Load(std::string_view key) {
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // Checked apart from GetInt because a missing key means on, while the fallback of 0 means off.
    if (!store.HasKey(key)) {
        return true;
    }
    // A text under the key is a stored value other than 1, so it reads as off.
    return store.GetInt(key, 0) == 1;
}

float LoadVolume() {
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(SettingsData::VolumeKey)) {
        return 1;
    }
    const int percent = store.GetInt(SettingsData::VolumeKey, 100);
    // Clamped before scaling: 35 gives 0.35, 150 gives 1 and -5 gives 0.
    return static_cast<float>(percent < 0 ? 0 : percent > 100 ? 100 : percent) / 100.0f;
}

void Store(std::string_view key, bool state) {
    engine::PreferenceStore::Current().SetInt(key, state ? 1 : 0);
}

} // namespace

SettingsData::SettingsData()
    : soundState(Load(SoundKey)), hapticState(Load(HapticKey)), masterVolume(LoadVolume()) {}

void SettingsData::SwitchSound() {
    soundState = !soundState;
    Store(SoundKey, soundState);
}

void SettingsData::SwitchHaptic() {
    hapticState = !hapticState;
    Store(HapticKey, hapticState);
}

} // namespace Snippets::Settings
