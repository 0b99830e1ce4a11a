// The stored progress record: golden saves of earlier builds keep loading,
// a changed record is caught by its checksum, out-of-range values are
// repaired on load with the original kept aside, a newer record is refused.
#include "GameTestSupport.h"
#include "construction/MillUpgradesSystem.h"
#include "engine/core/Log.h"
#include "engine/records/Base64.h"
#include "engine/records/BinaryRecord.h"
#include "engine/records/RecordSeal.h"
#include "engine/signals/SignalHub.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/SaveExtension.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/PlayerDataDump.h"
#include "model/UpgradeConfig.h"
#include "progression/MissionSystem.h"
#include "progression/MissionsConfig.h"
#include "progression/PlayerUpgradeSystem.h"

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

// The record's byte layout written out by hand, so a test can store values
// the game's own setters would never make (and versions it does not know yet).
namespace raw {
struct Resource {
    int res = 0;
    int type = 0;
    // The order of the arguments is the order of the bytes, here and in the structs below, so it
    // must follow the game's record and cannot be regrouped.
    template <class A> void serialize(A& a, std::uint32_t) { a(res, type); }
};
struct Build {
    int current = 0;
    bool isBuild = false;
    template <class A> void serialize(A& a, std::uint32_t) { a(current, isBuild); }
};
struct Resources {
    // An absent dictionary is stored differently from an empty one. This one starts present and
    // empty, while those of builds, upgrades and helpers start absent.
    std::optional<std::map<int, Resource>> dict = std::map<int, Resource>{};
    template <class A> void serialize(A& a, std::uint32_t) { a(dict); }
};
struct Builds {
    std::optional<std::map<int, Build>> dict;
    template <class A> void serialize(A& a, std::uint32_t) { a(dict); }
};
struct Upgrades {
    std::optional<std::map<int, int>> upgrades, millUpgrades;
    template <class A> void serialize(A& a, std::uint32_t) { a(upgrades, millUpgrades); }
};
struct Helper {
    bool isBuy = false;
    template <class A> void serialize(A& a, std::uint32_t) { a(isBuy); }
};
struct Helpers {
    std::optional<std::map<int, Helper>> dict;
    template <class A> void serialize(A& a, std::uint32_t) { a(dict); }
};
struct Player {
    bool haptic = true, firstLaunchCompleted = false;
    int missionIndex = 0, missionValue = 0;
    bool wiresTutor = true, firstExchange = true, tutorCompleted = false;
    int millCount = 0, incomeCount = 0;
    Resources resources;
    Builds builds;
    Upgrades upgrades;
    Helpers helpers;
    double timePlayed = 0;     // from version 2 on
    long long moneyEarned = 0; // from version 2 on
    int addedLater = 0;        // written from version 3 on
    template <class A> void serialize(A& a, std::uint32_t version) {
        a(haptic, firstLaunchCompleted, missionIndex, missionValue, wiresTutor, firstExchange, tutorCompleted,
          millCount, incomeCount, resources, builds, upgrades, helpers);
        if (version >= 2) {
            a(timePlayed, moneyEarned);
        }
        if (version >= 3) {
            a(addedLater);
        }
    }
};
// A record of the version after today's.
struct PlayerV3 : Player {
    // The version belongs to the type, hence a type of its own. Calling the base function directly
    // hands it version 2, which switches addedLater on, and keeps a second version number for the
    // base out of the bytes.
    template <class A> void serialize(A& a, std::uint32_t version) { Player::serialize(a, version); }
};
} // namespace raw

CEREAL_CLASS_VERSION(raw::Player, 2);
CEREAL_CLASS_VERSION(raw::PlayerV3, 3);

namespace {

namespace fs = std::filesystem;
using Corvel::SaveExtension;

class SavedRecord : public GameTest {
protected:
    static engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }
    static std::string ReadFile(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static fs::path Golden(const std::string& name) {
        return fs::path(MILLSTEAD_TEST_SOURCE_DIR) / "game" / "saves" / name;
    }
    static std::string GoldenText(const std::string& name) {
        std::string text = ReadFile(Golden(name + ".b64"));
        // Drops the line break that ends the file, in either style, because the text is later
        // compared byte for byte.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        return text;
    }
    // Keys that start with `prefix`.
    static int KeysStartingWith(const std::string& prefix) {
        int count = 0;
        for (const std::string& key : Store().Keys()) {
            // Searching from position 0 lets rfind match at the start alone, which makes it a
            // prefix test.
            count += key.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }
    // Through the store, its Base64, the seal and the decoder; null when nothing readable is stored.
    static std::unique_ptr<PlayerData> LoadStored() {
        auto loaded = std::make_unique<PlayerData>();
        // Decoding runs inside LoadBytes, so a record that fails to decode is kept aside there
        // just like one with a bad seal. The partly filled object is then dropped and the caller
        // gets null.
        const bool read = SaveExtension::LoadBytes(
            "saveKey", [&](std::string_view bytes) { engine::DecodeRecordInto(bytes, *loaded); });
        return read ? std::move(loaded) : nullptr;
    }
};

// Every save format this game ever wrote loads as it was written: today's
// (with the play figures), the first sealed one and the one before the
// checksum. A new build must keep these.
TEST_F(SavedRecord, GoldenSavesOfEveryFormatLoadFieldByField) {
    for (const char* name : {"v1-fresh", "v1-midgame", "v1-midgame-sealed", "v2-midgame"}) {
        Store().SetString("saveKey", GoldenText(name));
        const std::unique_ptr<PlayerData> loaded = LoadStored();
        ASSERT_TRUE(loaded) << name;
        const std::string expected = std::string(name).substr(0, std::string(name).find("-sealed"));
        nlohmann::json fields = nlohmann::json::parse(ReadFile(Golden(expected + ".json")));
        if (expected.rfind("v1-", 0) == 0) {
            // Fields added in version 2 start at their defaults.
            fields["timePlayed"] = 0.0;
            fields["moneyEarned"] = 0;
        }
        EXPECT_EQ(DumpPlayerData(*loaded), fields) << name;
        EXPECT_EQ(KeysStartingWith("saveKey."), 0) << name << ": kept aside";
    }
    // What this build writes is the sealed golden, byte for byte.
    Store().SetString("saveKey", GoldenText("v2-midgame"));
    SaveExtension::Save(*LoadStored(), "saveKey");
    EXPECT_EQ(Store().GetString("saveKey"), GoldenText("v2-midgame"));

    // And the game starts on it where the player left.
    engine::World world;
    LoadMainScene(world);
    EXPECT_EQ(Player().missionIndex, 7);
    EXPECT_EQ(Player().resourcesData.GetRes(EResourceType::Money).Res(), 1234);
    EXPECT_TRUE(Player().buildData.GetObjectData(EObjectType::Income1).IsBuild());
}

// Without the checksum most single bit flips read as another valid record.
TEST_F(SavedRecord, EverySingleBitFlipIsCaughtAndTheRecordKeptAside) {
    // The flips are made in the bytes beneath the Base64, so each hits the record or its seal and
    // none is caught merely as bad text.
    const std::string sealed = engine::DecodeBase64(GoldenText("v1-midgame-sealed"));
    int caught = 0;
    for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
        std::string flipped = sealed;
        // Bit 20, for example, is bit 4 of byte 2. The cast is needed because ^ works on ints.
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        try {
            PlayerData decoded;
            // Either unsealing or decoding may reject the record, and both count as caught.
            // Another type of exception would escape the loop and fail the test.
            engine::DecodeRecordInto(engine::UnsealRecord(flipped), decoded);
        } catch (const engine::RecordError&) {
            ++caught;
            continue;
        }
        ADD_FAILURE() << "bit " << bit << " flipped reads as a valid record";
    }
    EXPECT_EQ(caught, static_cast<int>(sealed.size() * 8));

    // Through the store: kept aside once, the key freed, a fresh record used.
    std::string flipped = sealed;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x04);
    const std::string text = engine::EncodeBase64(flipped);
    Store().SetString("saveKey", text);
    EXPECT_FALSE(LoadStored());
    EXPECT_FALSE(Store().HasKey("saveKey"));
    ASSERT_EQ(KeysStartingWith("saveKey.damaged."), 1);
    // The key is gone by now, so the second load finds nothing and makes no further copy.
    EXPECT_FALSE(LoadStored());
    EXPECT_EQ(KeysStartingWith("saveKey.damaged."), 1);
}

TEST_F(SavedRecord, OutOfRangeValuesAreRepairedLoggedAndTheOriginalKeptAside) {
    raw::Player bad;
    bad.missionIndex = -1;
    bad.missionValue = -5;
    bad.millCount = 1'000'000'000;
    bad.incomeCount = -3;
    bad.timePlayed = std::numeric_limits<double>::quiet_NaN();
    bad.moneyEarned = -7;
    bad.resources.dict = std::map<int, raw::Resource>{
        {0, {-40, 0}},        // negative money
        {1, {12'000'000, 1}}, // wood past the ceiling
        {2, {3, 1}},          // stone counted as wood
        {777, {5, 777}},      // no such resource
    };
    bad.builds.dict = std::map<int, raw::Build>{{1, {10, true}}, {0, {1, false}}, {4242, {5, true}}};
    bad.upgrades.upgrades = std::map<int, int>{{1, -2}, {2, 3}, {9, 1}};
    bad.upgrades.millUpgrades = std::map<int, int>{{1, 2}, {100, 1}};
    bad.helpers.dict = std::map<int, raw::Helper>{{100, {true}}, {1, {true}}};
    const std::string original = engine::ToBase64Record(bad);
    Store().SetString("saveKey", original);

    engine::LogCapture capture;
    {
        engine::World world;
        LoadMainScene(world, 1);
        PlayerData& p = Player();
        EXPECT_EQ(p.missionIndex, 0);
        EXPECT_EQ(p.missionValue, 0);
        EXPECT_EQ(p.millCount, PlayerData::MaxMillCount);
        EXPECT_EQ(p.incomeCount, 0);
        EXPECT_EQ(p.timePlayed, 0);
        EXPECT_EQ(p.moneyEarned, 0);
        const auto& resources = *p.resourcesData.Entries();
        EXPECT_EQ(resources.size(), 3u);
        EXPECT_EQ(resources.at(EResourceType::Money).Res(), 0);
        EXPECT_EQ(resources.at(EResourceType::Tree).Res(), Resource::MaxAmount);
        EXPECT_EQ(resources.at(EResourceType::Stone).Type(), EResourceType::Stone);
        EXPECT_EQ(resources.at(EResourceType::Stone).Res(), 3);
        const auto& builds = *p.buildData.Entries();
        EXPECT_EQ(builds.count(EObjectType::None) + builds.count(static_cast<EObjectType>(4242)), 0u);
        EXPECT_TRUE(builds.at(EObjectType::WaterMill1).IsBuild());
        EXPECT_EQ(p.upgradeData.Upgrades()->at(EUpgradeType::PlayerCapacity), 0);
        EXPECT_EQ(p.upgradeData.Upgrades()->at(EUpgradeType::PlayerSpeed), 3);
        EXPECT_EQ(p.upgradeData.Upgrades()->count(static_cast<EUpgradeType>(9)), 0u);
        EXPECT_EQ(p.upgradeData.MillUpgrades()->at(EObjectType::WaterMill1), 2);
        EXPECT_EQ(p.upgradeData.MillUpgrades()->count(EObjectType::Income1), 0u);
        EXPECT_EQ(p.helpersData.Entries()->size(), 1u);
        EXPECT_TRUE(p.helpersData.Entries()->at(EObjectType::Income1).IsBuy());
    }
    int repairLines = 0;
    for (const std::string& line : capture.Texts(engine::LogLevel::Warning)) {
        repairLines += line.rfind("Saved progress repaired: ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(repairLines, 16) << "one line per repair";
    ASSERT_EQ(KeysStartingWith("saveKey.repaired."), 1);
    for (const std::string& key : Store().Keys()) {
        if (key.rfind("saveKey.repaired.", 0) == 0) {
            EXPECT_EQ(Store().GetString(key), original);
        }
    }
    // The repaired record was stored: the next start has nothing to repair.
    engine::SignalHub::Reset();
    engine::World again;
    LoadMainScene(again, 1);
    EXPECT_EQ(KeysStartingWith("saveKey.repaired."), 1);
    EXPECT_EQ(Player().millCount, PlayerData::MaxMillCount);
}

TEST_F(SavedRecord, AMissionIndexPastTheListBecomesTheFinishedChain) {
    raw::Player past;
    past.missionIndex = 9999;
    Store().SetString("saveKey", engine::ToBase64Record(past));
    engine::LogCapture capture;
    engine::World world;
    LoadMainScene(world, 1);
    const MissionSystem* missions = world.scene().FindObjectOfType<MissionSystem>(true);
    ASSERT_NE(missions, nullptr);
    const int count = static_cast<int>(missions->missionsConfig->missions.size());
    EXPECT_EQ(Player().missionIndex, count);
    EXPECT_TRUE(capture.Contains("missionIndex 9999 is outside 0.." + std::to_string(count)));
}

// Every saved number has the bound its content sets: a value past it is cut
// to it on load, kept aside as it was, and the repaired record written back.
// Without the bounds a mill level of 2^31-1 never finished the start.
TEST_F(SavedRecord, EverySavedNumberIsBoundedByTheContent) {
    static constexpr int Huge = std::numeric_limits<int>::max();
    const int mill = static_cast<int>(EObjectType::WaterMill1);
    struct Row {
        const char* field;
        std::function<void(raw::Player&)> set;
        std::function<int(PlayerData&)> read;
        // The bound, from the systems that run the content.
        std::function<int(engine::World&)> bound;
    };
    auto missions = [](engine::World& world) {
        return world.scene().FindObjectOfType<MissionSystem>(true)->missionsConfig->missions;
    };
    auto upgradeCurve = [](engine::World& world, EUpgradeType type) {
        for (const UpgradeConfig* curve :
             world.scene().FindObjectOfType<PlayerUpgradeSystem>(true)->upgradeConfigs) {
            if (curve->Type == type) {
                return curve->MaxLevel - 1; // bought while below MaxLevel - 1
            }
        }
        return 0;
    };
    const Row rows[] = {
        {"missionIndex", [](raw::Player& p) { p.missionIndex = Huge; },
         [](PlayerData& p) { return p.missionIndex; },
         [&](engine::World& w) { return static_cast<int>(missions(w).size()); }},
        {"missionValue",
         [](raw::Player& p) {
             p.missionIndex = 0; // counts reports (a money mission would count the money held)
             p.missionValue = Huge;
         },
         [](PlayerData& p) { return p.missionValue; },
         [&](engine::World& w) {
             int largest = 0;
             for (const MissionObject& m : missions(w)) {
                 largest = std::max(largest, m.count);
             }
             return largest;
         }},
        {"upgrades[PlayerCapacity]",
         [](raw::Player& p) {
             p.upgrades.upgrades = std::map<int, int>{{static_cast<int>(EUpgradeType::PlayerCapacity), Huge}};
         },
         [](PlayerData& p) { return p.upgradeData.Upgrades()->at(EUpgradeType::PlayerCapacity); },
         [&](engine::World& w) { return upgradeCurve(w, EUpgradeType::PlayerCapacity); }},
        {"upgrades[PlayerSpeed]",
         [](raw::Player& p) {
             p.upgrades.upgrades = std::map<int, int>{{static_cast<int>(EUpgradeType::PlayerSpeed), Huge}};
         },
         [](PlayerData& p) { return p.upgradeData.Upgrades()->at(EUpgradeType::PlayerSpeed); },
         [&](engine::World& w) { return upgradeCurve(w, EUpgradeType::PlayerSpeed); }},
        {"millUpgrades[WaterMill1]",
         [mill](raw::Player& p) {
             p.builds.dict = std::map<int, raw::Build>{{mill, {0, true}}};
             p.upgrades.millUpgrades = std::map<int, int>{{mill, Huge}};
         },
         [](PlayerData& p) { return p.upgradeData.MillUpgrades()->at(EObjectType::WaterMill1); },
         [](engine::World& w) {
             return w.scene()
                 .FindObjectOfType<MillUpgradesSystem>(true)
                 ->millUpgradesConfig->GetUpgrade(EObjectType::WaterMill1)
                 ->maxLevel;
         }},
        {"buildDictionary[WaterMill1].current",
         [mill](raw::Player& p) {
             p.builds.dict = std::map<int, raw::Build>{{mill, {Huge, false}}};
         },
         [](PlayerData& p) { return p.buildData.Entries()->at(EObjectType::WaterMill1).Current(); },
         [](engine::World&) { return Game().buildDict.at(EObjectType::WaterMill1)->BuildPrice; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        for (const std::string& key : Store().Keys()) {
            Store().DeleteKey(key);
        }
        raw::Player record;
        record.missionIndex = 3; // past the first missions' tours
        row.set(record);
        Store().SetString("saveKey", engine::ToBase64Record(record));
        engine::SignalHub::Reset();
        engine::LogCapture capture;
        engine::World world;
        LoadMainScene(world, 1);
        const int bound = row.bound(world);
        EXPECT_EQ(row.read(Player()), bound);
        EXPECT_TRUE(capture.Contains(std::string("Saved progress repaired: ") + row.field + " " +
                                     std::to_string(Huge)))
            << capture.Texts(engine::LogLevel::Warning).size() << " repairs";
        EXPECT_EQ(KeysStartingWith("saveKey.repaired."), 1);
        const std::unique_ptr<PlayerData> written = LoadStored();
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(row.read(*written), bound) << "the repaired record was not written back";
    }
}

TEST_F(SavedRecord, ARecordOfANewerBuildIsKeptAsideNotMisread) {
    raw::PlayerV3 newer;
    newer.missionIndex = 4;
    newer.addedLater = 99;
    Store().SetString("saveKey", engine::ToBase64Record(newer));
    engine::LogCapture capture;
    EXPECT_FALSE(LoadStored());
    EXPECT_EQ(KeysStartingWith("saveKey.damaged."), 1);
    EXPECT_TRUE(capture.Contains("PlayerData version 3, this build reads up to version 2"));
}

} // namespace
