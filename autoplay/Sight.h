#pragma once
// What a person sees of the game in one frame: the HUD, the open windows and
// where things stand on the map. The bot decides from this alone.
#include "engine/core/Math.h"
#include "model/GameEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace autoplay {

// A place on the map that does something when the player stands in it.
struct Spot {
    engine::Vec3 position{0};
    EObjectType object = EObjectType::None;
    engine::Vec2 halfSize{1}; // of its trigger on the ground (x, z)
    // The price tag, where the spot shows one ("paid/price" or "price").
    int paid = 0;
    int price = 0;
    EResourceType resource = EResourceType::Money;
    bool open = true; // shown and taking payment
};

// A helper on offer; its pad's label says what the helper mines, when it does.
struct HelperPadSpot : Spot {
    std::optional<EResourceType> mines;
};

struct MiningSpot {
    engine::Vec3 position{0};
    EResourceType resource = EResourceType::Tree;
    bool standing = true; // not cut down and waiting to grow back
};

struct IncomeSpot {
    engine::Vec3 position{0};
    engine::Vec2 halfSize{1};
    EObjectType object = EObjectType::None;
    int pile = 0; // money pieces lying on its pile
    bool working = false;
};

// One row of the upgrade window as it reads: the price and what the level
// gives now and next (the same at the top level).
struct UpgradeRow {
    EUpgradeType type = EUpgradeType::PlayerCapacity;
    int price = 0;
    float now = 0, next = 0;
    std::optional<engine::Vec2> button; // where to tap, when it can buy
};

struct Banner {
    bool shown = false;
    std::string text;
    int value = 0;
    int count = 0;
    int reward = 0;
};

struct Sight {
    double time = 0;
    engine::Vec3 player{0};
    int money = 0, wood = 0, stone = 0;
    int load = 0, capacity = 0;
    int energy = 0;

    Banner banner;
    bool rewardOpen = false;
    std::optional<engine::Vec2> claimButton; // where to tap, when it can be pressed
    bool exchangeOpen = false;
    std::optional<engine::Vec2> sellAllButton, exchangeCloseButton;
    std::vector<std::pair<EResourceType, engine::Vec2>> sellButtons; // pressable rows
    bool upgradesOpen = false;
    std::vector<UpgradeRow> upgradeRows;
    std::optional<engine::Vec2> upgradesCloseButton;
    bool touring = false; // the camera shows somewhere else than the player
    bool riding = false;  // standing on a moving elevator platform

    std::optional<engine::Vec3> arrowTarget; // where the guide arrow points

    std::vector<Spot> zones;        // open build zones
    std::vector<Spot> millPads;     // upgrade pads of standing mills
    std::vector<MiningSpot> mining; // trees and stones
    std::vector<IncomeSpot> incomes;
    std::vector<HelperPadSpot> helperPads; // helpers on offer, with their price
    std::optional<Spot> exchanger;         // when it stands and works
    std::optional<Spot> upgradeHouse;      // when it stands and works
    std::optional<Spot> elevatorPad;       // when the elevator stands and works
    std::optional<engine::Vec3> elevatorPlatform;

    int Held(EResourceType type) const {
        return type == EResourceType::Money ? money : type == EResourceType::Tree ? wood : stone;
    }
};

} // namespace autoplay
