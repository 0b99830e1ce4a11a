#include "ProgressionTestScene.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/records/Base64.h"
#include "engine/records/BinaryRecord.h"
#include "engine/records/RecordSeal.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Bootstrap.h"
#include "interface/GameUIScreen.h"
#include "interface/SettingsComponent.h"
#include "interface/SettingsUI.h"
#include "model/PlayerData.h"

#include <memory>

namespace {

using nlohmann::json;
using Snippets::Settings::SettingsData;
using Settings = ProgressionTest;

// Undoes the layers of the save in reverse order: base64 text, then the seal, then the binary
// record, which fills a fresh PlayerData. The result is a snapshot independent of Player(), so it
// has to be called again after each action whose saving is checked.
std::unique_ptr<PlayerData> Saved() {
    auto saved = std::make_unique<PlayerData>();
    engine::DecodeRecordInto(
        engine::UnsealRecord(engine::DecodeBase64(engine::PreferenceStore::Current().GetString("saveKey"))),
        *saved);
    return saved;
}

// The name is a path below Settings, such as "Panel/HapticButton". Neither lookup is checked, so
// the object must exist and carry a Button before this is called.
engine::Button& ButtonWithId(engine::World& world, const std::string& name) {
    return *world.scene().Find("ProgressionCanvas/Settings/" + name)->GetComponent<engine::Button>();
}

TEST_F(Settings, StoredFlagsReadOneAsOnAndAnythingElseAsOff) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    EXPECT_TRUE(SettingsData().SoundState()); // no key
    // The 7 shows that the flag is compared with 1 and not merely tested for being nonzero. A new
    // SettingsData in each pass reads the value just stored.
    for (const auto& [value, on] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {7, false}}) {
        store.SetInt(SettingsData::SoundKey, value);
        EXPECT_EQ(SettingsData().SoundState(), on) << value;
    }
    // Text under a flag's key counts as off, whereas a missing key counts as on.
    store.SetString(SettingsData::HapticKey, "yes");
    EXPECT_FALSE(SettingsData().HapticState());

    // With the keys gone the sound is on by default, so the first switch must write 0 and the
    // second 1. The fallback of -1 can't be mistaken for either, so a switch that wrote nothing
    // would show.
    store.DeleteAll();
    SettingsData data;
    data.SwitchSound();
    EXPECT_EQ(store.GetInt(SettingsData::SoundKey, -1), 0);
    data.SwitchSound();
    EXPECT_EQ(store.GetInt(SettingsData::SoundKey, -1), 1);
    data.SwitchHaptic();
    EXPECT_EQ(store.GetInt(SettingsData::HapticKey, -1), 0);
    EXPECT_TRUE(SettingsData().SoundState());
    EXPECT_FALSE(SettingsData().HapticState());
}

TEST_F(Settings, PanelSwitchesSpritesAndRaisesItsEvents) {
    engine::World world;
    engine::PreferenceStore::Current().SetInt(SettingsData::SoundKey, 0);
    world.content().LoadSceneJson(world.scene(), json::parse(R"({"objects": [
        {"name": "Sound", "id": "sound", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Haptic", "id": "haptic", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Close", "id": "close", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "Panel", "components": [{"type": "SettingsUI", "_soundButton": "#sound", "_hapticButton": "#haptic",
         "_closeButton": "#close",
         "_soundEnabledSprite": "sound_on", "_soundDisabledSprite": "sound_off",
         "_hapticEnabledSprite": "haptic_on", "_hapticDisabledSprite": "haptic_off"}]}]})"),
                                  "test");
    auto sprite = [&world](const char* name) {
        return world.scene().Find(name)->GetComponent<engine::Image>()->sprite;
    };
    auto& panel = *world.scene().FindObjectOfType<Snippets::Settings::SettingsUI>();
    world.Tick(1.0f / 60);
    EXPECT_FALSE(panel.SoundState());
    EXPECT_TRUE(panel.HapticState());
    std::vector<bool> heard;
    panel.OnHapticStateChanged.AddListener([&heard](bool state) { heard.push_back(state); });
    panel.SwitchHaptic();
    panel.SwitchHaptic();
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(sprite("Sound"), "sound_off");
    world.scene().Find("Sound")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(sprite("Sound"), "sound_on");
    EXPECT_TRUE(panel.SoundState());
    world.scene().Find("Haptic")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(sprite("Haptic"), "haptic_off");
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt(SettingsData::HapticKey, -1), 0);

    // The close button is only read by others: the panel binds nothing to it.
    engine::Button* close = world.scene().Find("Close")->GetComponent<engine::Button>();
    EXPECT_EQ(panel.CloseButton(), close);
    const size_t events = heard.size();
    close->Click();
    EXPECT_EQ(heard.size(), events);
    EXPECT_TRUE(panel.SoundState());
}

TEST_F(Settings, HapticButtonSavesTheFlagAndPulsesOnlyWhenSwitchingOff) {
    // Haptics is reached through static calls and not through the world, so it is reset here to
    // let the pulse counts below start from zero.
    engine::Haptics::Reset();
    PlayerData stored;
    // Off is the opposite of the library's default, so a later change of IsEnabled() proves that
    // the stored record was applied.
    stored.haptic = false;
    stored.firstLaunchCompleted = true;
    engine::PreferenceStore::Current().SetString("saveKey", engine::ToBase64Record(stored));
    engine::World world;
    LoadScene(world);
    EXPECT_TRUE(engine::Haptics::IsEnabled()); // the library's own default for the first second
    Run(world, 1.05f);
    EXPECT_FALSE(engine::Haptics::IsEnabled());

    auto& settings = *world.scene().FindObjectOfType<SettingsComponent>();
    engine::GameObject& mark = *world.scene().Find("ProgressionCanvas/Settings/Panel/HapticButton/HapticOff");
    ButtonWithId(world, "SettingsButton").Click();
    EXPECT_TRUE(settings.SettingsIsOpen());
    EXPECT_TRUE(mark.activeSelf()); // haptics off: crossed out
    // Opening the panel asks for one pulse, which is held back because haptics are off.
    EXPECT_EQ(engine::Haptics::Suppressed().size(), 1u);

    Run(world, 0.3f); // the panel's clip shows its body
    engine::Button& haptic = ButtonWithId(world, "Panel/HapticButton");
    haptic.Click(); // on: the pulse before the switch is not felt
    EXPECT_TRUE(Player().haptic);
    EXPECT_TRUE(Saved()->haptic);
    EXPECT_TRUE(engine::Haptics::IsEnabled());
    EXPECT_TRUE(engine::Haptics::Pulses().empty());
    EXPECT_FALSE(mark.activeSelf());
    haptic.Click(); // off: felt
    EXPECT_FALSE(Saved()->haptic);
    // The pulse is requested while haptics are still on, so it is recorded. If the switch came
    // before the pulse, the earlier click to on would have been the one felt.
    EXPECT_EQ(engine::Haptics::Pulses().size(), 1u);
    EXPECT_TRUE(mark.activeSelf());

    ButtonWithId(world, "SettingsButton").Click(); // closing does not refresh the mark
    EXPECT_FALSE(settings.SettingsIsOpen());
    Player().haptic = true;
    EXPECT_TRUE(mark.activeSelf());
}

TEST_F(Settings, CheatsGrantOncePerPressClampAndClearWithoutSaving) {
    {
        engine::World world;
        // With false as the last argument neither the Space key nor the cheat button grants
        // anything, so Tree stays at 0.
        LoadScene(world, SystemsWithMissions("Missions", false));
        world.input().PressKey(engine::Key::Space);
        world.Tick(1.0f / 60);
        world.scene().FindObjectOfType<GameUIScreen>(true)->Cheats()->Click();
        EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Tree).Res(), 0);
    }
    // The signal hub and the preference store outlive the world of the block above, so both are
    // emptied before the second world is loaded.
    engine::SignalHub::Reset();
    engine::PreferenceStore::Current().DeleteAll();
    engine::World world;
    LoadScene(world, SystemsWithMissions("Missions", true));
    // A grant of 100 would bring this to 10,000,050, so the result shows the cap of 9,999,999.
    Player().resourcesData.GetRes(EResourceType::Stone).SetRes(9'999'950);
    world.input().PressKey(engine::Key::Space);
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60); // held: no second grant
    EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Tree).Res(), 100);
    EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Stone).Res(), 9'999'999);
    EXPECT_EQ(Saved()->resourcesData.GetRes(EResourceType::Tree).Res(), 100);
    world.scene().FindObjectOfType<GameUIScreen>(true)->Cheats()->gameObject().SetActive(true);
    world.scene().FindObjectOfType<GameUIScreen>(true)->Cheats()->Click();
    EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Tree).Res(), 200);

    // The key must be seen released for a frame, or the next press would count as the same hold
    // and grant nothing.
    world.input().ReleaseKey(engine::Key::Space);
    world.Tick(1.0f / 60);
    world.input().PressKey(engine::Key::Space);
    // Both keys go down in one frame. Space raises Tree from 200 to 300 and saves it, and C then
    // sets the live amounts to 0. A stored 300 beside a live 0 shows that order.
    world.input().PressKey(engine::Key::C);
    world.Tick(1.0f / 60);
    for (EResourceType type : AllResourceTypes) {
        EXPECT_EQ(Player().resourcesData.GetRes(type).Res(), 0);
    }
    EXPECT_EQ(Saved()->resourcesData.GetRes(EResourceType::Tree).Res(), 300); // the clear is not saved
}

} // namespace
