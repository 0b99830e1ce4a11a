/*
 * Checks the player's saved data at the level of its records: clamping and signals of resource
 * amounts, payments and credits, entries created on first use, save requests from upgrade levels,
 * and a binary round trip. The fixture gathers every resource-changed signal in one list, which
 * the table tests clear just before the step they measure. Most of these checks need no scene,
 * because a PlayerData works by itself; the upgrade levels are the exception, since their save
 * requests go through a Bootstrap.
 */
#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/records/BinaryRecord.h"
#include "engine/signals/SignalHub.h"
#include "framework/Bootstrap.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"

#include <vector>

namespace {

// Adds a listener on top of the common set-up, so a test can tell how many resource signals a
// write sent and for which type.
class ModelRecords : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
            [this](EResourceType type) { changes.push_back(type); });
    }
    // Grows until a test clears it, so it has to be cleared after the preparation and before the
    // call under test.
    std::vector<EResourceType> changes;
};

TEST_F(ModelRecords, ResourceWritesClampAndSignalOnTheRequestedValue) {
    PlayerData player;
    Resource& wood = player.resourcesData.GetRes(EResourceType::Tree);
    EXPECT_EQ(wood.Res(), 0);
    EXPECT_EQ(wood.Type(), EResourceType::Tree);

    // signals depends on the request differing from the amount held before, not on the stored
    // amount changing.
    struct Case {
        int request;
        int stored;
        bool signals;
    };
    // The order matters, since each row starts from what the previous one left. The fourth asks
    // for 10,000,000 while 9,999,999 is held: the stored value stays the same, yet a signal goes
    // out.
    const Case cases[] = {
        {-5, 0, true},                 // below zero stores 0, and -5 differs from 0
        {0, 0, false},                 // the same value sends nothing
        {12'000'000, 9'999'999, true}, // above the ceiling
        {10'000'000, 9'999'999, true}, // one past the ceiling: unchanged, still signalled
        {9'999'999, 9'999'999, false}, // the ceiling again: nothing
        {42, 42, true},
    };
    for (const Case& c : cases) {
        changes.clear();
        wood.SetRes(c.request);
        EXPECT_EQ(wood.Res(), c.stored) << c.request;
        EXPECT_EQ(changes.size(), c.signals ? 1u : 0u) << c.request;
        if (c.signals) {
            EXPECT_EQ(changes[0], EResourceType::Tree);
        }
    }
}

TEST_F(ModelRecords, LedgerPaysOnlyWhatIsHeldAndCreditsSaturate) {
    PlayerData player;
    ResourcesData& ledger = player.resourcesData;
    Resource& money = ledger.GetRes(EResourceType::Money);

    struct PayCase {
        int held;
        int price;
        bool paid;
        int left;
        bool signals;
    };
    // The rows are independent of each other, because the held amount is set afresh for each one.
    const PayCase pays[] = {
        {50, 50, true, 0, true},    // exactly the price
        {49, 50, false, 49, false}, // one short: nothing taken, nothing sent
        {50, 0, true, 50, false},   // a free step changes nothing
        {50, -5, false, 50, false}, // a negative price is never a gain
    };
    for (const PayCase& c : pays) {
        money.SetRes(c.held);
        // Setting the held amount may send a signal of its own, so the list is emptied after it
        // and not before.
        changes.clear();
        EXPECT_EQ(ledger.TryPay(EResourceType::Money, c.price), c.paid) << c.held << " " << c.price;
        EXPECT_EQ(money.Res(), c.left) << c.held << " " << c.price;
        EXPECT_EQ(changes.size(), c.signals ? 1u : 0u) << c.held << " " << c.price;
    }

    struct CreditCase {
        int held;
        long long gain;
        int stored;
        bool signals;
    };
    // In the fourth row the sum is 2,157,483,637, above the int limit of 2,147,483,647. Added up
    // in int it would overflow, so the total has to be formed in a wider type before it is
    // clamped.
    const CreditCase credits[] = {
        {5, 120, 125, true},
        {9'999'990, 20, 9'999'999, true},            // clamps at the ceiling
        {9'999'999, 1, 9'999'999, true},             // swallowed, still signalled
        {9'999'990, 2'147'483'647, 9'999'999, true}, // a sum past int does not wrap into a loss
        {7, 0, 7, false},
    };
    for (const CreditCase& c : credits) {
        money.SetRes(c.held);
        changes.clear();
        ledger.Credit(EResourceType::Money, c.gain);
        EXPECT_EQ(money.Res(), c.stored) << c.held << " + " << c.gain;
        EXPECT_EQ(changes.size(), c.signals ? 1u : 0u) << c.held << " + " << c.gain;
    }
}

TEST_F(ModelRecords, LazyEntriesAndUnboundedBuildPayments) {
    PlayerData player;
    // The dictionary does not exist until something asks for an entry; the call on the next line
    // creates it.
    EXPECT_FALSE(player.buildData.Entries().has_value());
    BuildObjectData& mill = player.buildData.GetObjectData(EObjectType::WaterMill1);
    // 5 - 8 leaves -3: unlike resource amounts, build payments are not clamped at zero. Fetching
    // the entry again reads the same stored object.
    mill.Add(5);
    mill.Add(-8);
    EXPECT_EQ(player.buildData.GetObjectData(EObjectType::WaterMill1).Current(), -3);
    EXPECT_FALSE(mill.IsBuild());
    // Being built is a state of its own and does not follow from the amount paid, which is still
    // negative here.
    mill.Build();
    EXPECT_TRUE(player.buildData.GetObjectData(EObjectType::WaterMill1).IsBuild());

    EXPECT_FALSE(player.helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    player.helpersData.GetObjectData(EObjectType::Income1).Buy();
    EXPECT_TRUE(player.helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    // Build payments and helper purchases leave the resource amounts alone, so no resource signal
    // may have been sent.
    EXPECT_TRUE(changes.empty());
}

TEST_F(ModelRecords, LevelReadersSaveOnceWhenTheyCreateAnEntry) {
    engine::World world;
    // A bare Bootstrap is enough, as only its SaveEvent is needed to count the save requests.
    auto& bootstrap = world.scene().CreateObject("Bootstrap").AddComponent<Corvel::Bootstrap>();
    int saves = 0;
    bootstrap.SaveEvent.Subscribe([&saves] { ++saves; });

    PlayerData player;
    EXPECT_EQ(player.upgradeData.GetLevel(EUpgradeType::PlayerSpeed), 0);
    // The first read had to create the entry and so asked for a save; the second finds it and asks
    // for nothing.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(player.upgradeData.GetLevel(EUpgradeType::PlayerSpeed), 0);
    EXPECT_EQ(saves, 1);

    // Raising a level never seen before creates it silently, then saves once.
    player.upgradeData.AddLevel(EUpgradeType::PlayerCapacity);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(player.upgradeData.GetLevel(EUpgradeType::PlayerCapacity), 1);
    EXPECT_EQ(saves, 2);

    EXPECT_EQ(player.upgradeData.GetMillLevel(EObjectType::WindMill1), 0);
    player.upgradeData.AddMillLevel(EObjectType::WindMill1);
    EXPECT_EQ(player.upgradeData.GetMillLevel(EObjectType::WindMill1), 1);
    // Two more than before: one when the first mill read created the entry, one for the raise. The
    // last read adds none.
    EXPECT_EQ(saves, 4);
}

// Encodes and decodes directly, without Base64, seal or preference store, so a failure here points
// to the record format itself.
TEST_F(ModelRecords, RecordRoundTripKeepsEveryFieldAndAbsentDictionaries) {
    PlayerData player;
    player.haptic = false;
    player.firstLaunchCompleted = true;
    player.missionIndex = 4;
    player.missionValue = 7;
    player.wiresTutor = false;
    player.millCount = 2;
    player.incomeCount = 3;
    player.resourcesData.GetRes(EResourceType::Stone).SetRes(17);
    player.buildData.GetObjectData(EObjectType::Income2).Add(9);

    PlayerData loaded;
    engine::DecodeRecordInto(engine::EncodeRecord(player), loaded);
    EXPECT_FALSE(loaded.haptic);
    EXPECT_TRUE(loaded.firstLaunchCompleted);
    EXPECT_EQ(loaded.missionIndex, 4);
    EXPECT_EQ(loaded.missionValue, 7);
    EXPECT_FALSE(loaded.wiresTutor);
    // Not set above, so this is the default value surviving the trip.
    EXPECT_TRUE(loaded.firstExchange);
    EXPECT_EQ(loaded.millCount, 2);
    EXPECT_EQ(loaded.incomeCount, 3);
    EXPECT_EQ(loaded.resourcesData.GetRes(EResourceType::Stone).Res(), 17);
    EXPECT_EQ(loaded.resourcesData.GetRes(EResourceType::Stone).Type(), EResourceType::Stone);
    EXPECT_EQ(loaded.buildData.GetObjectData(EObjectType::Income2).Current(), 9);
    // Never used before the save: still absent, created on first access.
    EXPECT_FALSE(loaded.helpersData.Entries().has_value());
    EXPECT_FALSE(loaded.upgradeData.Upgrades().has_value());
    EXPECT_FALSE(loaded.helpersData.GetObjectData(EObjectType::Income1).IsBuy());
    EXPECT_TRUE(loaded.helpersData.Entries().has_value());
}

TEST(GameEnums, ResourceTypesIterateMoneyFirst) {
    ASSERT_EQ(AllResourceTypes.size(), 3u);
    EXPECT_EQ(AllResourceTypes[0], EResourceType::Money);
    EXPECT_EQ(AllResourceTypes[1], EResourceType::Tree);
    EXPECT_EQ(AllResourceTypes[2], EResourceType::Stone);
    // Pins the numbers themselves, so an enumerator inserted where it would shift them is noticed.
    EXPECT_EQ(static_cast<int>(EObjectType::Elevator), 2000);
    EXPECT_EQ(static_cast<int>(EObjectType::Income1), 100);
    EXPECT_EQ(static_cast<int>(EMissionType::Upgrade), 3000);
}

} // namespace
