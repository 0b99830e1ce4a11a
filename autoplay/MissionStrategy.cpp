#include "autoplay/MissionStrategy.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace autoplay {
namespace {

// Heights differ this much: the place is on the other level of the map.
constexpr float OtherLevel = 5;
// A sale or a pile is worth the walk once it brings this much.
constexpr int WorthwhileMoney = 20;
constexpr int PieceWorth = 10; // money shown above the player per piece taken

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

std::string Name(EResourceType type) {
    return type == EResourceType::Money ? "money" : type == EResourceType::Tree ? "wood" : "stone";
}

// `reason` groups the waits in the report; the text itself names the mission.
Task Waiting(Activity activity, const std::string& what, const std::string& reason = {}) {
    Task t;
    t.kind = Task::Kind::Wait;
    t.activity = activity;
    t.what = what;
    t.reason = reason.empty() ? what : reason;
    return t;
}

Task Tapping(engine::Vec2 at, const std::string& what) {
    Task t;
    t.kind = Task::Kind::Tap;
    t.tapAt = at;
    t.activity = Activity::Waiting;
    t.what = what;
    t.reason = "tapping a button";
    return t;
}

// Returns a pointer into the list, valid only as long as that list is unchanged, or null when it
// is empty. Height counts in the distance, and on a tie the earlier item wins.
template <class T> const T* Nearest(const std::vector<T>& list, engine::Vec3 from) {
    const T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const T& item : list) {
        const float d = glm::distance(item.position, from);
        if (d < bestDistance) {
            best = &item;
            bestDistance = d;
        }
    }
    return best;
}

// For example, 4 wood and 5 stone come to 8 + 15 = 23.
int SellValue(const Sight& s) {
    return s.wood * 2 + s.stone * 3;
}

} // namespace

// Goes by the first word, case included. A text that starts with none of the three words keeps the
// view's initial kind, and a Collect text naming neither Wood nor Stone keeps its initial
// resource.
MissionView ReadMission(const std::string& text) {
    MissionView view;
    auto starts = [&](const char* word) { return text.rfind(word, 0) == 0; };
    if (starts("Collect")) {
        view.kind = MissionView::Kind::Collect;
        if (text.find("Wood") != std::string::npos) {
            view.resource = EResourceType::Tree;
        } else if (text.find("Stone") != std::string::npos) {
            view.resource = EResourceType::Stone;
        }
    } else if (starts("Build")) {
        view.kind = MissionView::Kind::Build;
    } else if (starts("Upgrade")) {
        view.kind = MissionView::Kind::Upgrade;
    }
    return view;
}

// Rounds x and z to tenths and packs them into one number, so a place is recognised despite tiny
// float differences: x = 12.3 and z = 4.5 give 123 * 100000 + 45 = 12300045. Height is not part of
// the key.
long long MissionStrategy::Key(engine::Vec3 p) {
    return static_cast<long long>(std::lround(p.x * 10)) * 100000 + std::lround(p.z * 10);
}

const char* StrategyName(Strategy strategy) {
    return strategy == Strategy::Invest ? "invest" : "missions";
}

std::optional<Strategy> StrategyNamed(const std::string& name) {
    for (Strategy strategy : {Strategy::Invest, Strategy::Missions}) {
        if (name == StrategyName(strategy)) {
            return strategy;
        }
    }
    return std::nullopt;
}

namespace {

// The zone or mill pad the banner's mission is about: the one nearest the guide arrow.
const Spot* MissionTarget(const Sight& s, const MissionView& mission) {
    const engine::Vec3 near = s.arrowTarget.value_or(s.player);
    return mission.kind == MissionView::Kind::Build     ? Nearest(s.zones, near)
           : mission.kind == MissionView::Kind::Upgrade ? Nearest(s.millPads, near)
                                                        : nullptr;
}

// The wood or stone the banner's mission asks for, if any.
std::optional<EResourceType> MissionResource(const Sight& s) {
    if (!s.banner.shown) {
        return std::nullopt;
    }
    const MissionView mission = ReadMission(s.banner.text);
    if (mission.kind == MissionView::Kind::Collect) {
        return mission.resource == EResourceType::Money ? std::nullopt : std::optional(mission.resource);
    }
    const Spot* target = MissionTarget(s, mission);
    if (target == nullptr || target->resource == EResourceType::Money) {
        return std::nullopt;
    }
    return target->resource;
}

} // namespace

int MoneyNeeded(const Sight& s) {
    if (!s.banner.shown) {
        return 0;
    }
    const Spot* target = MissionTarget(s, ReadMission(s.banner.text));
    if (target == nullptr || target->resource != EResourceType::Money) {
        return 0;
    }
    return std::max(0, target->price - target->paid);
}

std::optional<Task> MissionStrategy::UseWindows(const Sight& s) {
    if (s.rewardOpen) {
        if (s.claimButton) {
            return Tapping(*s.claimButton, "claiming the reward");
        }
        return Waiting(Activity::Waiting, "waiting for the reward window");
    }
    if (s.exchangeOpen) {
        return UseExchangeWindow(s);
    }
    if (s.upgradesOpen) {
        return UseUpgradeWindow(s);
    }
    return std::nullopt;
}

// Sells what the mission does not ask for; everything when it asks for neither.
std::optional<Task> MissionStrategy::UseExchangeWindow(const Sight& s) {
    const std::optional<EResourceType> keep = MissionResource(s);
    if (keep) {
        for (const auto& [type, at] : s.sellButtons) {
            if (type != *keep) {
                return Tapping(at, "selling " + Name(type) + " at the exchanger");
            }
        }
    } else if (s.sellAllButton) {
        return Tapping(*s.sellAllButton, "selling everything at the exchanger");
    }
    if (s.exchangeCloseButton) {
        return Tapping(*s.exchangeCloseButton, "closing the exchange window");
    }
    return Waiting(Activity::Selling, "waiting at the exchange window");
}

// The missions player buys carrying capacity; the investor buys the row that
// gives the most for its price, as long as spare money covers it.
std::optional<Task> MissionStrategy::UseUpgradeWindow(const Sight& s) {
    const UpgradeRow* best = nullptr;
    if (strategy == Strategy::Missions) {
        for (const UpgradeRow& row : s.upgradeRows) {
            if (row.button && row.type == EUpgradeType::PlayerCapacity) {
                best = &row;
            }
        }
        upgradeVisitMoney = best != nullptr ? -1 : s.money;
    } else {
        const int spare = s.money - MoneyNeeded(s);
        cheapestUpgrade.reset();
        float bestGain = 0;
        for (const UpgradeRow& row : s.upgradeRows) {
            if (row.next <= row.now) {
                continue; // at the top level
            }
            cheapestUpgrade = std::min(row.price, cheapestUpgrade.value_or(row.price));
            const float gain =
                (row.next / std::max(row.now, 0.1f) - 1) / static_cast<float>(std::max(row.price, 1));
            if (row.button && row.price <= spare && gain > bestGain) {
                best = &row;
                bestGain = gain;
            }
        }
    }
    if (best != nullptr) {
        return Tapping(*best->button,
                       std::string("buying ") +
                           (best->type == EUpgradeType::PlayerSpeed ? "walking speed" : "carrying capacity"));
    }
    if (s.upgradesCloseButton) {
        return Tapping(*s.upgradesCloseButton, "closing the upgrade window");
    }
    return Waiting(Activity::Upgrading, "waiting at the upgrade window");
}

// Spare money (what the mission does not need) buys a helper on offer on this
// level, or a visit to the upgrade house once it covers the cheapest upgrade
// seen there.
std::optional<Task> MissionStrategy::Invest(const Sight& s) {
    if (strategy != Strategy::Invest) {
        return std::nullopt;
    }
    const int spare = s.money - MoneyNeeded(s);
    const std::optional<EResourceType> wanted = MissionResource(s);
    const Spot* helper = nullptr;
    for (const HelperPadSpot& pad : s.helperPads) {
        if (pad.resource == EResourceType::Money && pad.price <= spare &&
            (!wanted || !pad.mines || *pad.mines == *wanted) &&
            std::abs(pad.position.y - s.player.y) <= OtherLevel &&
            (helper == nullptr || Flat(pad.position, s.player) < Flat(helper->position, s.player))) {
            helper = &pad;
        }
    }
    if (helper != nullptr) {
        return Reach(s, *helper, Activity::Upgrading, "buying the helper of " + EnumName(helper->object));
    }
    if (s.upgradeHouse && cheapestUpgrade && spare >= *cheapestUpgrade &&
        std::abs(s.upgradeHouse->position.y - s.player.y) <= OtherLevel) {
        return Reach(s, *s.upgradeHouse, Activity::Upgrading, "buying upgrades with spare money");
    }
    return std::nullopt;
}

Task MissionStrategy::Reach(const Sight& s, const Spot& spot, Activity activity, const std::string& what) {
    if (std::abs(spot.position.y - s.player.y) > OtherLevel) {
        if (s.riding) {
            return Waiting(Activity::Riding, "riding the elevator to " + what);
        }
        if (!s.elevatorPad) {
            return Waiting(Activity::Waiting, what + ", on the other level, with no working elevator",
                           "no working elevator");
        }
        if (std::abs(s.elevatorPad->position.y - s.player.y) > OtherLevel) {
            return Waiting(Activity::Waiting, what + ", with the elevator platform on the other level",
                           "the elevator platform on the other level");
        }
        Task t;
        t.kind = Task::Kind::Visit;
        t.where = s.elevatorPad->position;
        t.halfSize = s.elevatorPad->halfSize;
        t.activity = Activity::Riding;
        t.what = "riding the elevator on the way to " + what;
        return t;
    }
    Task t;
    t.kind = Task::Kind::Visit;
    t.where = spot.position;
    t.halfSize = spot.halfSize;
    t.activity = activity;
    t.what = what;
    return t;
}

Task MissionStrategy::Mine(const Sight& s, EResourceType resource, const std::string& forWhat) {
    const MiningSpot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const MiningSpot& place : s.mining) {
        if (place.resource != resource || !place.standing) {
            continue;
        }
        if (auto it = avoided.find(Key(place.position)); it != avoided.end() && it->second > s.time) {
            continue;
        }
        // Same level first: the elevator is a long way round.
        const float d = Flat(place.position, s.player) +
                        (std::abs(place.position.y - s.player.y) > OtherLevel ? 1000.0f : 0.0f);
        if (d < bestDistance) {
            best = &place;
            bestDistance = d;
        }
    }
    const std::string what = "mining " + Name(resource) + " for " + forWhat;
    if (best == nullptr) {
        return Waiting(Activity::Waiting, what + ": every place is cut down", "every tree or stone cut down");
    }
    if (std::abs(best->position.y - s.player.y) > OtherLevel) {
        Spot spot;
        spot.position = best->position;
        return Reach(s, spot, Activity::Mining, what);
    }
    Task t;
    t.kind = Task::Kind::Stand;
    t.where = best->position;
    t.activity = Activity::Mining;
    t.what = what;
    return t;
}

// The exchanger is dereferenced unchecked, so callers make sure that there is one.
Task MissionStrategy::Sell(const Sight& s) {
    return Reach(s, *s.exchanger, Activity::Selling, "selling wood and stone at the exchanger");
}

std::optional<Task> MissionStrategy::BuyCapacity(const Sight& s, bool needed) {
    // A trip that is not needed is made only on the player's own level; a needed one may take the
    // elevator.
    if (!s.upgradeHouse || (!needed && std::abs(s.upgradeHouse->position.y - s.player.y) > OtherLevel)) {
        return std::nullopt;
    }
    // A first optional trip starts at 60 money. After a visit that ended without a purchase at 75,
    // the next one waits for 115.
    if (!needed && (upgradeVisitMoney < 0 ? s.money < 60 : s.money < upgradeVisitMoney + 40)) {
        return std::nullopt;
    }
    if (needed && upgradeVisitMoney >= 0 && s.money <= upgradeVisitMoney) {
        return std::nullopt; // it could not be paid last time either: earn first
    }
    return Reach(s, *s.upgradeHouse, Activity::Upgrading, "buying carrying capacity at the upgrade house");
}

// Wood or stone in hand for a payment of `wanted`; the task that gets it, or a
// Visit of nothing (kind Wait with empty what) when enough is held.
Task MissionStrategy::Gather(const Sight& s, EResourceType resource, int wanted, const std::string& forWhat) {
    const int held = s.Held(resource);
    const int room = s.capacity - s.load;
    if (held >= wanted) {
        return Waiting(Activity::Waiting, ""); // ready to pay
    }
    // Full hands: pay what is held, unless the other resource (helpers bring
    // it too) is better sold first: it takes most of the hands and the
    // exchanger is at hand, or so much that the walk would pay in only a few pieces.
    const bool exchangerHere = s.exchanger && std::abs(s.exchanger->position.y - s.player.y) <= OtherLevel;
    const bool mostlyOther = (s.load - held) * 2 > s.capacity;
    const bool fewToPay = held * 4 < s.capacity;
    const bool sellFirst = (mostlyOther && exchangerHere) || (fewToPay && s.exchanger);
    if (room <= 0 && held > 0 && !sellFirst) {
        return Waiting(Activity::Waiting, ""); // ready to pay
    }
    if (room <= 0) {
        // The hands are full of the other resource.
        if (s.exchanger) {
            return Sell(s);
        }
        return Waiting(Activity::Waiting, forWhat + ": full of the wrong resource and no exchanger",
                       "hands full of the wrong resource");
    }
    return Mine(s, resource, forWhat);
}

// The pile on this level with the most money on it (the nearer of equals), or nullptr.
const IncomeSpot* MissionStrategy::RichestPile(const Sight& s) {
    const IncomeSpot* richest = nullptr;
    for (const IncomeSpot& income : s.incomes) {
        if (std::abs(income.position.y - s.player.y) > OtherLevel) {
            continue;
        }
        if (richest == nullptr || income.pile > richest->pile ||
            (income.pile == richest->pile &&
             Flat(income.position, s.player) < Flat(richest->position, s.player))) {
            richest = &income;
        }
    }
    return richest;
}

Task MissionStrategy::CollectPile(const Sight& s, const IncomeSpot& income, const std::string& forWhat) {
    Spot spot;
    spot.position = income.position;
    spot.halfSize = income.halfSize;
    return Reach(s, spot, Activity::Collecting, "collecting money from a pile for " + forWhat);
}

// Waits beside the pile, not in it (a pile is taken on entering), and away
// from trees and stones, which would fill the hands meanwhile.
Task MissionStrategy::WaitBesidePile(const Sight& s, const IncomeSpot& income, const std::string& forWhat) {
    Task t = Waiting(Activity::Waiting, "waiting for income for " + forWhat, "waiting for income");
    t.kind = Task::Kind::Stand;
    float bestClearance = -1;
    const float out = std::max(income.halfSize.x, income.halfSize.y) + 1.5f;
    for (engine::Vec3 side :
         {engine::Vec3{0, 0, -1}, engine::Vec3{1, 0, 0}, engine::Vec3{-1, 0, 0}, engine::Vec3{0, 0, 1}}) {
        const engine::Vec3 at = income.position + side * out;
        float clearance = std::numeric_limits<float>::max();
        for (const MiningSpot& place : s.mining) {
            clearance = std::min(clearance, Flat(place.position, at));
        }
        if (clearance > bestClearance) {
            bestClearance = clearance;
            t.where = at;
        }
    }
    return t;
}

Task MissionStrategy::Earn(const Sight& s, int wanted) {
    const int missing = wanted - s.money;
    const std::string forWhat = std::to_string(wanted) + " money";
    const IncomeSpot* richest = RichestPile(s);
    if (richest != nullptr && richest->pile > 0 &&
        (richest->pile * PieceWorth >= std::min(missing, WorthwhileMoney) || !s.exchanger)) {
        return CollectPile(s, *richest, forWhat);
    }
    if (s.exchanger && s.load > 0 && (s.load >= s.capacity || SellValue(s) >= missing)) {
        return Sell(s);
    }
    if (s.exchanger && std::abs(s.exchanger->position.y - s.player.y) <= OtherLevel) {
        // Stone sells for more than wood.
        return Mine(s, EResourceType::Stone, "selling, for " + forWhat);
    }
    if (richest != nullptr) {
        return WaitBesidePile(s, *richest, forWhat);
    }
    return Waiting(Activity::Waiting, "earning " + forWhat + ": no income building and no exchanger",
                   "no income building");
}

// A money mission counts pickups, whatever each brings: every pile with a
// piece on it is worth the walk, and sales count for nothing (but are not
// wasted: the money is spent later).
Task MissionStrategy::PickUpPiles(const Sight& s) {
    const std::string forWhat =
        "\"" + s.banner.text + "\" (" + std::to_string(s.banner.count - s.banner.value) + " to go)";
    const IncomeSpot* richest = RichestPile(s);
    if (richest == nullptr) {
        return Waiting(Activity::Waiting, "collecting money for " + forWhat + ": no income building",
                       "no income building");
    }
    if (richest->pile > 0) {
        return CollectPile(s, *richest, forWhat);
    }
    // While the piles fill, wood and stone sold at the exchanger pay for what comes next.
    if (s.exchanger && std::abs(s.exchanger->position.y - s.player.y) <= OtherLevel) {
        if (s.load >= s.capacity) {
            return Sell(s);
        }
        return Mine(s, EResourceType::Stone, "selling while the piles fill, for " + forWhat);
    }
    return WaitBesidePile(s, *richest, forWhat);
}

Task MissionStrategy::Collect(const Sight& s, const MissionView& mission) {
    if (mission.resource == EResourceType::Money) {
        return PickUpPiles(s);
    }
    const int left = s.banner.count - s.banner.value;
    if (s.load >= s.capacity && s.exchanger) {
        return Sell(s);
    }
    return Mine(s, mission.resource, "\"" + s.banner.text + "\" (" + std::to_string(left) + " to go)");
}

Task MissionStrategy::Build(const Sight& s) {
    const Spot* zone = MissionTarget(s, ReadMission(s.banner.text));
    if (zone == nullptr) {
        return Waiting(Activity::Waiting, "looking for the build zone of \"" + s.banner.text + "\"",
                       "looking for the target");
    }
    const int left = zone->price - zone->paid;
    const std::string what = "paying " + Name(zone->resource) + " into the zone of " + EnumName(zone->object);
    if (zone->resource == EResourceType::Money) {
        if (s.money < left) {
            return Earn(s, left);
        }
    } else {
        if (auto capacity = BuyCapacity(s, false); capacity && s.load == 0) {
            return *capacity;
        }
        Task gather = Gather(s, zone->resource, left, what);
        if (!gather.what.empty()) {
            return gather;
        }
    }
    return Reach(s, *zone, Activity::Paying, what);
}

Task MissionStrategy::Upgrade(const Sight& s) {
    const Spot* pad = MissionTarget(s, ReadMission(s.banner.text));
    if (pad == nullptr) {
        return Waiting(Activity::Waiting, "looking for the mill to upgrade for \"" + s.banner.text + "\"",
                       "looking for the target");
    }
    const std::string what = "upgrading " + EnumName(pad->object) + " for " + std::to_string(pad->price) +
                             " " + Name(pad->resource);
    if (pad->resource == EResourceType::Money) {
        if (s.money < pad->price) {
            return Earn(s, pad->price);
        }
        return Reach(s, *pad, Activity::Upgrading, what);
    }
    if (pad->price > s.capacity) {
        if (auto capacity = BuyCapacity(s, true)) {
            return *capacity;
        }
        return Earn(s, s.money + 40);
    }
    Task gather = Gather(s, pad->resource, pad->price, what);
    if (!gather.what.empty()) {
        return gather;
    }
    if (s.Held(pad->resource) < pad->price) {
        return s.exchanger ? Sell(s)
                           : Waiting(Activity::Waiting, what + ": hands full of the wrong resource",
                                     "hands full of the wrong resource");
    }
    return Reach(s, *pad, Activity::Upgrading, what);
}

Task MissionStrategy::Next(const Sight& s) {
    if (auto windows = UseWindows(s)) {
        return *windows;
    }
    if (s.riding) {
        return Waiting(Activity::Riding, "riding the elevator");
    }
    if (s.touring) {
        return Waiting(Activity::Touring, "watching the mission's camera tour");
    }
    if (!s.banner.shown) {
        return Waiting(Activity::Waiting, "waiting for the next mission");
    }
    if (auto investing = Invest(s)) {
        return *investing;
    }
    const MissionView mission = ReadMission(s.banner.text);
    switch (mission.kind) {
    case MissionView::Kind::Collect:
        return Collect(s, mission);
    case MissionView::Kind::Build:
        return Build(s);
    case MissionView::Kind::Upgrade:
        return Upgrade(s);
    case MissionView::Kind::None:
        break;
    }
    return Waiting(Activity::Waiting, "reading the mission \"" + s.banner.text + "\"", "reading the mission");
}

} // namespace autoplay
