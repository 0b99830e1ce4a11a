#pragma once
// The game's shared identifiers. The numbers are stored in saves and in
// configuration assets, so they never change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {
// Only declared here; each enumeration below supplies its own specialization. A type without one
// has no values table, so the constraint on EnumName rejects it at the call.
template <class E> struct EnumNames;
} // namespace engine

enum class EResourceType : std::int32_t { Money = 0, Tree = 1, Stone = 2 };

// Every value in ascending order, for refreshes that walk all resources.
inline constexpr std::array<EResourceType, 3> AllResourceTypes = {EResourceType::Money, EResourceType::Tree,
                                                                  EResourceType::Stone};

// The kinds sit in blocks with gaps between them: water mills from 1, wind mills from 20, income
// buildings from 100. Range tests such as Income1 to Income10 hold only while no other kind takes
// a number inside a block, because such a value would pass as a member of it.
enum class EObjectType : std::int32_t {
    // Has a name in the table like the others, yet build data repair refuses it as a key;
    // configuration entries start out with it.
    None = 0,
    WaterMill1 = 1,
    WaterMill2 = 2,
    WaterMill3 = 3,
    WaterMill4 = 4,
    WaterMill5 = 5,
    WindMill1 = 20,
    WindMill2 = 21,
    WindMill3 = 22,
    WindMill4 = 23,
    WindMill5 = 24,
    Income1 = 100,
    Income2 = 101,
    Income3 = 102,
    Income4 = 103,
    Income5 = 104,
    Income6 = 105,
    Income7 = 106,
    Income8 = 107,
    Income9 = 108,
    Income10 = 109,
    Exchanger1 = 200,
    Exchanger2 = 201,
    PlayerUpgrade1 = 1000,
    PlayerUpgrade2 = 1001,
    Elevator = 2000,
};

// Any value of the two mill blocks.
constexpr bool IsMillType(EObjectType type) {
    return (type >= EObjectType::WaterMill1 && type <= EObjectType::WaterMill5) ||
           (type >= EObjectType::WindMill1 && type <= EObjectType::WindMill5);
}

// The mills the map builds, which the rules count and number (analytics
// events, missions): water mills first, then wind mills.
inline constexpr std::array<EObjectType, 6> CountedMills = {EObjectType::WaterMill1, EObjectType::WaterMill2,
                                                            EObjectType::WaterMill3, EObjectType::WindMill1,
                                                            EObjectType::WindMill2,  EObjectType::WindMill3};

// 1 for the first mill of CountedMills up to 6; 0 for any other type.
constexpr int CountedMillNumber(EObjectType type) {
    for (std::size_t i = 0; i < CountedMills.size(); ++i) {
        if (CountedMills[i] == type) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// The houses the map builds, Income1 to Income7, counted and numbered likewise.
inline constexpr int CountedHouses = 7;

// 1 for Income1 up to CountedHouses; 0 for any other type.
constexpr int CountedHouseNumber(EObjectType type) {
    const int number = static_cast<int>(type) - static_cast<int>(EObjectType::Income1) + 1;
    return number >= 1 && number <= CountedHouses ? number : 0;
}

// No enumerator is zero, so a zero-initialized mission type matches none of them. The numbers do
// not follow EObjectType: WindMill1 is 20 there, while BuildWindMill1 is 103 here, so a cast
// between the two gives a wrong value.
enum class EMissionType : std::int32_t {
    GetTree = 1,
    GetStone = 2,
    GetMoney = 3,
    BuildWaterMill1 = 100,
    BuildWaterMill2 = 101,
    BuildWaterMill3 = 102,
    BuildWindMill1 = 103,
    BuildWindMill2 = 104,
    BuildWindMill3 = 105,
    BuildIncome1 = 200,
    BuildIncome2 = 201,
    BuildIncome3 = 202,
    BuildIncome4 = 203,
    BuildIncome5 = 204,
    BuildIncome6 = 205,
    BuildIncome7 = 206,
    BuildPlayerUpgrade = 300,
    BuildExchange = 301,
    BuildElevator = 302,
    UpgradeWaterMill1 = 400,
    UpgradeWaterMill2 = 401,
    UpgradeWaterMill3 = 402,
    UpgradeWindMill1 = 403,
    UpgradeWindMill2 = 404,
    UpgradeWindMill3 = 405,
    GetResource = 1000,
    Build = 2000,
    Upgrade = 3000,
};

// No zero value: a level lookup only ever uses these two.
enum class EUpgradeType : std::int32_t { PlayerCapacity = 1, PlayerSpeed = 2 };

enum class ECameraState : std::int32_t { Follow = 0, Tutor = 1 };

enum class EHelperState : std::int32_t { None = 0, Walking = 1, Mining = 2 };

enum class EMiningState : std::int32_t { CanMining = 0, Recovery = 1 };

// Names as they appear in content, logs and analytics event names.
template <> struct engine::EnumNames<EResourceType> {
    // A static constexpr member is implicitly inline, so several source files can include this
    // header without clashing definitions.
    static constexpr std::pair<EResourceType, const char*> values[] = {
        {EResourceType::Money, "Money"}, {EResourceType::Tree, "Tree"}, {EResourceType::Stone, "Stone"}};
};

template <> struct engine::EnumNames<EObjectType> {
    using E = EObjectType;
    // Lookups compare values, not positions, so the order of the rows is free. A missing row has
    // effects beyond the text: IsNamedValue would refuse the type, and build data repair would
    // then drop saved entries under it.
    static constexpr std::pair<E, const char*> values[] = {
        {E::None, "None"},
        {E::WaterMill1, "WaterMill1"},
        {E::WaterMill2, "WaterMill2"},
        {E::WaterMill3, "WaterMill3"},
        {E::WaterMill4, "WaterMill4"},
        {E::WaterMill5, "WaterMill5"},
        {E::WindMill1, "WindMill1"},
        {E::WindMill2, "WindMill2"},
        {E::WindMill3, "WindMill3"},
        {E::WindMill4, "WindMill4"},
        {E::WindMill5, "WindMill5"},
        {E::Income1, "Income1"},
        {E::Income2, "Income2"},
        {E::Income3, "Income3"},
        {E::Income4, "Income4"},
        {E::Income5, "Income5"},
        {E::Income6, "Income6"},
        {E::Income7, "Income7"},
        {E::Income8, "Income8"},
        {E::Income9, "Income9"},
        {E::Income10, "Income10"},
        {E::Exchanger1, "Exchanger1"},
        {E::Exchanger2, "Exchanger2"},
        {E::PlayerUpgrade1, "PlayerUpgrade1"},
        {E::PlayerUpgrade2, "PlayerUpgrade2"},
        {E::Elevator, "Elevator"},
    };
};

template <> struct engine::EnumNames<EMissionType> {
    using E = EMissionType;
    static constexpr std::pair<E, const char*> values[] = {
        {E::GetTree, "GetTree"},
        {E::GetStone, "GetStone"},
        {E::GetMoney, "GetMoney"},
        {E::BuildWaterMill1, "BuildWaterMill1"},
        {E::BuildWaterMill2, "BuildWaterMill2"},
        {E::BuildWaterMill3, "BuildWaterMill3"},
        {E::BuildWindMill1, "BuildWindMill1"},
        {E::BuildWindMill2, "BuildWindMill2"},
        {E::BuildWindMill3, "BuildWindMill3"},
        {E::BuildIncome1, "BuildIncome1"},
        {E::BuildIncome2, "BuildIncome2"},
        {E::BuildIncome3, "BuildIncome3"},
        {E::BuildIncome4, "BuildIncome4"},
        {E::BuildIncome5, "BuildIncome5"},
        {E::BuildIncome6, "BuildIncome6"},
        {E::BuildIncome7, "BuildIncome7"},
        {E::BuildPlayerUpgrade, "BuildPlayerUpgrade"},
        {E::BuildExchange, "BuildExchange"},
        {E::BuildElevator, "BuildElevator"},
        {E::UpgradeWaterMill1, "UpgradeWaterMill1"},
        {E::UpgradeWaterMill2, "UpgradeWaterMill2"},
        {E::UpgradeWaterMill3, "UpgradeWaterMill3"},
        {E::UpgradeWindMill1, "UpgradeWindMill1"},
        {E::UpgradeWindMill2, "UpgradeWindMill2"},
        {E::UpgradeWindMill3, "UpgradeWindMill3"},
        {E::GetResource, "GetResource"},
        {E::Build, "Build"},
        {E::Upgrade, "Upgrade"},
    };
};

template <> struct engine::EnumNames<EUpgradeType> {
    static constexpr std::pair<EUpgradeType, const char*> values[] = {
        {EUpgradeType::PlayerCapacity, "PlayerCapacity"}, {EUpgradeType::PlayerSpeed, "PlayerSpeed"}};
};

template <> struct engine::EnumNames<ECameraState> {
    static constexpr std::pair<ECameraState, const char*> values[] = {{ECameraState::Follow, "Follow"},
                                                                      {ECameraState::Tutor, "Tutor"}};
};

template <> struct engine::EnumNames<EHelperState> {
    static constexpr std::pair<EHelperState, const char*> values[] = {
        {EHelperState::None, "None"}, {EHelperState::Walking, "Walking"}, {EHelperState::Mining, "Mining"}};
};

template <> struct engine::EnumNames<EMiningState> {
    static constexpr std::pair<EMiningState, const char*> values[] = {{EMiningState::CanMining, "CanMining"},
                                                                      {EMiningState::Recovery, "Recovery"}};
};

// The value's name, or its number in decimal when it has none.
template <class E>
requires requires {
    engine::EnumNames<E>::values;
}
std::string EnumName(E value) {
    for (const auto& [v, name] : engine::EnumNames<E>::values) {
        if (v == value) {
            // The literal is copied into the returned string, so the caller owns the text.
            return name;
        }
    }
    // A scoped enumeration does not convert to a number by itself, hence the cast. Object type 6,
    // which has no row, gives "6".
    return std::to_string(static_cast<std::int32_t>(value));
}
