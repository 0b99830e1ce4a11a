#include "ResourcesTestSupport.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/SettingsData.h"
#include "interface/SettingsUI.h"
#include "model/ScreenWindows.h"
#include "resources/MiningPlaceComponent.h"

#include <nlohmann/json.hpp>

namespace {

using Snippets::Settings::SettingsData;
using Sound = ResourcesTest;

engine::AudioService& Audio(engine::World& world) {
    return world.GetService<engine::AudioService>();
}

// A cue that was never played has no entry in the map and counts as 0.
int Played(engine::World& world, const std::string& cue) {
    const auto& played = Audio(world).Record().played;
    auto it = played.find(cue);
    return it != played.end() ? it->second : 0;
}

engine::Button& SettingsButton(engine::World& world, const std::string& path) {
    return *world.scene().Find("ProgressionCanvas/Settings/" + path)->GetComponent<engine::Button>();
}

TEST_F(Sound, AStrikeOnAStonePlaysTheStoneCueOnce) {
    engine::World world;
    LoadMainScene(world);
    EXPECT_EQ(Played(world, "ambient.wind"), 1); // the bed is there from the start
    MiningPlaceComponent& stone = PlaceNamed(world, "Stone 1");
    StandBefore(stone);
    const int hits = stone.Hits;
    // Stops at the first frame in which a hit is taken, before a second strike could add another
    // cue. The limit of 300 frames, five seconds, makes a strike that never lands fail at the
    // assertion below instead of looping forever.
    for (int frame = 0; frame < 300 && stone.Hits == hits; ++frame) {
        world.Tick(1.0f / 60);
    }
    ASSERT_EQ(stone.Hits, hits - 1);
    EXPECT_EQ(Played(world, "chop.stone"), 1);
    EXPECT_EQ(Played(world, "chop.wood"), 0);
}

TEST_F(Sound, AMutedGamePlaysNothingAmbientIncluded) {
    // The ambient cue starts with the scene, so the switch has to be off before loading for it to
    // be left out as well.
    engine::PreferenceStore::Current().SetInt(SettingsData::SoundKey, 0);
    engine::World world;
    LoadMainScene(world);
    StandBefore(PlaceNamed(world, "Tree 1"));
    Run(world, 2.0f);
    EXPECT_TRUE(Audio(world).IsMuted());
    EXPECT_TRUE(Audio(world).Record().played.empty());
    EXPECT_GT(Audio(world).Record().muted, 0); // the strikes were asked for, and not heard
}

TEST_F(Sound, TheSoundButtonMutesAndUnmutesAndTheChoiceSurvivesARestart) {
    {
        engine::World world;
        LoadMainScene(world);
        EXPECT_FALSE(Audio(world).IsMuted());
        SettingsButton(world, "SettingsButton").Click();
        Run(world, 0.3f);
        engine::Button& sound = SettingsButton(world, "Panel/SoundButton");
        sound.Click();
        EXPECT_TRUE(Audio(world).IsMuted());
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt(SettingsData::SoundKey, -1), 0);
        EXPECT_EQ(sound.gameObject().GetComponent<engine::Image>()->sprite, "icon_sound_off");
        sound.Click();
        EXPECT_FALSE(Audio(world).IsMuted());
        // The third click leaves the sound off. After an even number the stored flag would be on,
        // which is also the default, and the restart below would prove nothing.
        sound.Click();
    }
    engine::World world;
    LoadMainScene(world, 0);
    const auto* panel = world.scene().FindObjectOfType<Snippets::Settings::SettingsUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->SoundState()); // read before its first frame: the stored switch
    world.Tick(1.0f / 60);
    EXPECT_TRUE(Audio(world).IsMuted());
    EXPECT_EQ(Played(world, "ambient.wind"), 0);
}

TEST_F(Sound, TheStoredMasterVolumeIsClampedIntoRange) {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    EXPECT_FLOAT_EQ(SettingsData().MasterVolume(), 1.0f);
    // The stored integer is a percentage: 40 becomes 0.4, while -5 and 250 are held to 0 and 1. A
    // missing key gives full volume.
    for (const auto& [stored, volume] :
         std::vector<std::pair<int, float>>{{40, 0.4f}, {-5, 0.0f}, {250, 1.0f}}) {
        store.SetInt(SettingsData::VolumeKey, stored);
        EXPECT_FLOAT_EQ(SettingsData().MasterVolume(), volume) << stored;
    }
    // The loop leaves 250 in the store, which would read as 1.0, so 40 is stored again to see a
    // distinct value reach the audio service.
    store.SetInt(SettingsData::VolumeKey, 40);
    engine::World world;
    LoadMainScene(world);
    EXPECT_FLOAT_EQ(Audio(world).MasterVolume(), 0.4f);
}

TEST_F(Sound, EachBusHasASliderThatIsKeptAndTheMusicStartsOff) {
    using Snippets::Settings::Volume;
    {
        engine::World world;
        LoadMainScene(world);
        engine::AudioService& audio = Audio(world);
        // A quiet music bed runs from the start, on a bus turned down until the player wants it.
        const nlohmann::json music = audio.Dump()["music"];
        EXPECT_EQ(music["playing"], nlohmann::json::array({"music.bed"}));
        EXPECT_FALSE(music["on"]);
        EXPECT_FLOAT_EQ(audio.BusVolume(engine::SoundBus::Effects), 1.0f);

        const std::pair<const char*, engine::SoundBus> sliders[] = {
            {"EffectsSlider", engine::SoundBus::Effects},
            {"AmbienceSlider", engine::SoundBus::Ambience},
            {"InterfaceSlider", engine::SoundBus::Interface},
            {"MusicSlider", engine::SoundBus::Music}};
        float volume = 0.3f;
        for (const auto& [name, bus] : sliders) {
            auto* slider = world.scene()
                               .Find(std::string("ProgressionCanvas/Settings/Panel/") + name)
                               ->GetComponent<engine::Slider>();
            ASSERT_NE(slider, nullptr) << name;
            slider->SetValue(volume * 100);
            EXPECT_FLOAT_EQ(audio.BusVolume(bus), volume) << name;
            volume += 0.1f;
        }
        world.scene()
            .Find("ProgressionCanvas/Settings/Panel/MasterSlider")
            ->GetComponent<engine::Slider>()
            ->SetValue(80);
        EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.8f);
        EXPECT_TRUE(audio.Dump()["music"]["on"]);

        EXPECT_FALSE(world.runsInBackground());
        SettingsButton(world, "SettingsButton").Click();
        Run(world, 0.3f);
        SettingsButton(world, "Panel/BackgroundButton").Click();
        EXPECT_TRUE(world.runsInBackground());
        EXPECT_EQ(world.scene()
                      .Find("ProgressionCanvas/Settings/Panel/BackgroundButton/BackgroundLabel")
                      ->GetComponent<engine::Text>()
                      ->text,
                  "Keep playing in the background: on");
    }
    // All of it comes back at the next start, the sliders included.
    engine::World world;
    LoadMainScene(world);
    EXPECT_FLOAT_EQ(Audio(world).BusVolume(engine::SoundBus::Music), 0.6f);
    EXPECT_FLOAT_EQ(Audio(world).MasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(world.scene()
                        .Find("ProgressionCanvas/Settings/Panel/AmbienceSlider")
                        ->GetComponent<engine::Slider>()
                        ->value(),
                    40);
    EXPECT_TRUE(world.runsInBackground());
    EXPECT_EQ(
        engine::PreferenceStore::Current().GetInt(SettingsData::VolumeKeys[size_t(Volume::Interface)], -1),
        50);
}

TEST_F(Sound, TheWorldDipsUnderAModalWindowAndANewMissionsBanner) {
    engine::World world;
    LoadMainScene(world);
    engine::AudioService& audio = Audio(world);
    EXPECT_TRUE(audio.IsDucked()); // the first mission's banner has just come in
    Run(world, 2.0f);
    EXPECT_FALSE(audio.IsDucked()) << audio.Dump()["ducked"];

    // A window waiting behind another keeps the dip until the last one closes;
    // a camera tour is no window to dip for.
    Corvel::ScreenWindows windows;
    windows.Open("first", {});
    windows.Open("second", {});
    windows.Open("tour", {}, false);
    EXPECT_TRUE(audio.IsDucked());
    windows.Closed("first");
    EXPECT_TRUE(audio.IsDucked());
    windows.Closed("second");
    EXPECT_FALSE(audio.IsDucked()) << "the tour is shown now";
    windows.Closed("tour");
    EXPECT_FALSE(audio.IsDucked());
}

} // namespace
