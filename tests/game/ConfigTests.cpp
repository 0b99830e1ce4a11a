#include "GameTestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "model/EnergyConfig.h"
#include "model/ExchangeConfig.h"
#include "model/HelpersConfig.h"
#include "model/MillUpgradesConfig.h"
#include "model/UpgradeConfig.h"
#include "progression/MissionsConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

class Configs : public GameTest {
protected:
    // Registers the asset under the source name "test". The cast is to a reference, so JSON whose
    // type field makes another class throws std::bad_cast instead of yielding a null pointer. The
    // result refers to an asset held by the world's content, so use it while the world lives.
    template <class T> const T& Make(const char* json) {
        return dynamic_cast<const T&>(world.content().AddAsset(nlohmann::json::parse(json), "test"));
    }
    engine::World world;
};

TEST_F(Configs, UpgradePriceTruncatesPerCallAndStopsAtMaxLevel) {
    const auto& config = Make<UpgradeConfig>(
        R"({"type": "UpgradeConfig", "id": "TestSpeed", "Type": "PlayerSpeed", "BasePrice": 100,
            "PriceModifier": 1.5, "BaseValue": 5, "ValueModifier": 0.5, "MaxLevel": 3})");
    // The price is 100 + 1.5 * level, cut to a whole number at the end: level 1 gives 101.5, so
    // 101, and level 2 gives 103. Adding to the truncated 101 instead would give 102. Levels 4 and
    // 5 count as 3, which is 104.5, so 104.
    const int expected[] = {100, 101, 103, 104, 104, 104};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(config.GetPrice(level), expected[level]) << level;
    }
}

TEST_F(Configs, UpgradeValueIsCappedAboveAndFlooredAtATenth) {
    const auto& speed = Make<UpgradeConfig>(
        R"({"type": "UpgradeConfig", "id": "TestSpeed", "Type": "PlayerSpeed", "BasePrice": 0,
            "PriceModifier": 0, "BaseValue": 5, "ValueModifier": 0.5, "MaxLevel": 4})");
    engine::LogCapture capture;
    EXPECT_FLOAT_EQ(speed.GetValue(1), 5.5f);
    EXPECT_TRUE(capture.Contains("Upgrade PlayerSpeed Value 5.5"));
    EXPECT_FLOAT_EQ(speed.GetValue(4), 7.0f);
    // Level 9 counts as the maximum of 4, so the value stays at 5 + 0.5 * 4 = 7.
    EXPECT_FLOAT_EQ(speed.GetValue(9), 7.0f);

    // BasePrice and PriceModifier are left out here, and the asset still loads.
    const auto& negative = Make<UpgradeConfig>(
        R"({"type": "UpgradeConfig", "id": "TestOdd", "Type": "PlayerCapacity", "BaseValue": -2,
            "ValueModifier": 1, "MaxLevel": 10})");
    EXPECT_FLOAT_EQ(negative.GetValue(0), 0.1f);
    // The log shows the raw -2, while the caller gets the floor of 0.1.
    EXPECT_TRUE(capture.Contains("Upgrade PlayerCapacity Value -2"));
    EXPECT_FLOAT_EQ(negative.GetValue(5), 3.0f);
}

TEST_F(Configs, MillFormulasGrowPastTheirCapsAndUseTheFirstEntry) {
    // Both entries are for WaterMill1. A lookup that took the second would return 100 at every
    // level.
    const auto& energy = Make<EnergyConfig>(
        R"({"type": "EnergyConfig", "id": "TestEnergy", "energies": [
            {"objectType": "WaterMill1", "dependenceTypes": ["Income1", "Exchanger1"], "baseEnergy": 4, "valueModifier": 1.5},
            {"objectType": "WaterMill1", "baseEnergy": 100, "valueModifier": 0}]})");
    engine::LogCapture capture;
    EXPECT_EQ(energy.GetEnergy(EObjectType::WaterMill1, 0), 4);
    // 4 + 1.5 * 3 = 8.5 is cut to 8, and level 7 below gives 14.5, cut to 14.
    EXPECT_EQ(energy.GetEnergy(EObjectType::WaterMill1, 3), 8);
    EXPECT_EQ(energy.GetEnergy(EObjectType::WaterMill1, 7), 14);
    EXPECT_TRUE(capture.Contains("Energy WaterMill1 Value 14"));
    ASSERT_EQ(energy.GetEnergies().size(), 2u);
    EXPECT_EQ(energy.GetEnergies()[0].dependenceTypes.size(), 2u);

    const auto& mills = Make<MillUpgradesConfig>(
        R"({"type": "MillUpgradesConfig", "id": "TestMills", "upgrades": [
            {"objectType": "WindMill2", "resourceType": "Stone", "basePrice": 30, "priceModifier": 2.5, "maxLevel": 5},
            {"objectType": "WindMill2", "resourceType": "Money", "basePrice": 1, "priceModifier": 0, "maxLevel": 1}]})");
    // Starts as Money so that the change to Stone proves GetPrice writes the resource back. Money
    // is also what the second, ignored entry would give.
    EResourceType paidWith = EResourceType::Money;
    EXPECT_EQ(mills.GetPrice(EObjectType::WindMill2, 1, paidWith), 32);
    EXPECT_EQ(paidWith, EResourceType::Stone);
    // maxLevel is 5, but the price goes on growing: 30 + 2.5 * 7 = 47.5, cut to 47. A cap at level
    // 5 would give 42.
    EXPECT_EQ(mills.GetPrice(EObjectType::WindMill2, 7, paidWith), 47);
    EXPECT_EQ(mills.GetUpgrade(EObjectType::WindMill2)->maxLevel, 5);
    // GetUpgrade reports an unknown type with a null pointer, so its result needs a check before
    // use. The price, exchange and energy lookups throw instead.
    EXPECT_EQ(mills.GetUpgrade(EObjectType::WaterMill1), nullptr);
}

// Falling price curves and an empty mission list are content the rules can run.
TEST_F(Configs, FallingPricesAndAnEmptyMissionListLoad) {
    const auto& speed = Make<UpgradeConfig>(
        R"({"type": "UpgradeConfig", "id": "TestFalling", "Type": "PlayerSpeed", "BasePrice": 100,
            "PriceModifier": -12.5, "MaxLevel": 5})");
    const int expected[] = {100, 88, 75, 63, 50};
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(speed.GetPrice(level), expected[level]) << level;
    }
    const auto& mills = Make<MillUpgradesConfig>(
        R"({"type": "MillUpgradesConfig", "id": "TestFallingMills", "upgrades": [
            {"objectType": "WaterMill1", "resourceType": "Tree", "basePrice": 40, "priceModifier": -10, "maxLevel": 5}]})");
    EResourceType paidWith = EResourceType::Money;
    EXPECT_EQ(mills.GetPrice(EObjectType::WaterMill1, 4, paidWith), 0);
    const auto& none =
        Make<MissionsConfig>(R"({"type": "MissionsConfig", "id": "TestNoMissions", "missions": []})");
    EXPECT_EQ(none.GetMission(0), nullptr);
}

TEST_F(Configs, ListLookupsAndMissingEntries) {
    const auto& exchange = Make<ExchangeConfig>(
        R"({"type": "ExchangeConfig", "id": "TestExchange", "exchanges": [
            {"resourceType": "Tree", "exchange": 2}, {"resourceType": "Stone", "exchange": 3}]})");
    EXPECT_EQ(exchange.GetExchange(EResourceType::Stone), 3);
    // An unlisted resource throws, so a gap in the config cannot pass for a rate of 0.
    EXPECT_THROW(exchange.GetExchange(EResourceType::Money), std::out_of_range);

    const auto& helpers = Make<HelpersConfig>(
        R"({"type": "HelpersConfig", "id": "TestHelpers", "prices": [
            {"objectType": "Income3", "resourceType": "Tree", "price": 70}]})");
    EResourceType paidWith = EResourceType::Money;
    EXPECT_EQ(helpers.GetPrice(EObjectType::Income3, paidWith), 70);
    EXPECT_EQ(paidWith, EResourceType::Tree);
    EXPECT_THROW(helpers.GetPrice(EObjectType::Income1, paidWith), std::out_of_range);

    const auto& energy =
        Make<EnergyConfig>(R"({"type": "EnergyConfig", "id": "TestEmptyEnergy", "energies": []})");
    // An empty energy list loads without complaint and fails at the first lookup, unlike an empty
    // mission list, which is refused at load.
    EXPECT_THROW(energy.GetEnergy(EObjectType::WindMill1, 0), std::out_of_range);
}

} // namespace

namespace {

// Values no rule could use are refused where the asset loads, naming the asset's field.
TEST_F(Configs, OutOfRangeValuesAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type":"MissionsConfig","id":"M3","missions":[{"count":2},{"count":-10}]})",
         "test: /missions/1/count: -10 is out of range: at least 1"},
        {R"({"type":"MissionsConfig","id":"M4","missions":[{"count":0}]})",
         "test: /missions/0/count: 0 is out of range: at least 1"},
        {R"({"type":"MissionsConfig","id":"M5","missions":[{"missionType":987654}]})",
         "test: /missions/0/missionType: no value 987654 in this enumeration"},
        {R"({"type":"BuildConfig","id":"B1","ObjectType":"Income1","BuildPrice":-5})",
         "test: /BuildPrice: -5 is out of range: at least 0"},
        {R"({"type":"BuildConfig","id":"B2","ObjectType":987654})",
         "test: /ObjectType: no value 987654 in this enumeration"},
        {R"({"type":"UpgradeConfig","id":"U1","Type":"PlayerSpeed","MaxLevel":-1})",
         "test: /MaxLevel: -1 is out of range: at least 0"},
        // A falling curve may not fall below 0 where it is offered: the price would pay the player.
        {R"({"type":"MillUpgradesConfig","id":"MU","upgrades":[
            {"objectType":"WaterMill1","basePrice":40,"priceModifier":-7,"maxLevel":5},
            {"objectType":"WaterMill2","basePrice":40,"priceModifier":-10.5,"maxLevel":5}]})",
         "test: /upgrades/1/priceModifier: -10.5 takes the price below 0: -2 at level 4, which would pay the "
         "player"},
        {R"({"type":"UpgradeConfig","id":"U2","Type":"PlayerSpeed","BasePrice":30,"PriceModifier":-8,"MaxLevel":5})",
         "test: /PriceModifier: -8 takes the price below 0: -2 at level 4"},
        {R"({"type":"HelpersConfig","id":"H","prices":[{"objectType":"Income1","price":-1}]})",
         "test: /prices/0/price: -1 is out of range"},
        {R"({"type":"ExchangeConfig","id":"X","exchanges":[{"resourceType":"Tree","exchange":2147483648}]})",
         "test: /exchanges/0/exchange: the whole number 2147483648 is out of range"},
    };
    for (const auto& c : cases) {
        std::string error = "no error";
        try {
            world.content().AddAsset(nlohmann::json::parse(c.json), "test");
        } catch (const engine::ContentError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace
