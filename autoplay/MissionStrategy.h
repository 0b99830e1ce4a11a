#pragma once
// Mission strategy: reads the banner and the map and picks the next task:
// mine until full, pay into the zone the mission needs, earn money from piles
// and the exchanger, claim rewards, buy carrying capacity, ride the elevator.
// The investing player also spends spare money on helpers and upgrades.
#include "autoplay/Sight.h"
#include "autoplay/Task.h"

#include <map>
#include <optional>
#include <string>

namespace autoplay {

// What the banner asks for, as a person reads it.
struct MissionView {
    enum class Kind { None, Collect, Build, Upgrade };
    Kind kind = Kind::None;
    EResourceType resource = EResourceType::Money;
};
MissionView ReadMission(const std::string& bannerText);

// How the bot spends its money.
enum class Strategy {
    Invest,   // money beyond what the mission needs buys helpers and upgrades
    Missions, // money goes to the missions; capacity only when a price outgrows the hands
};
const char* StrategyName(Strategy strategy);
std::optional<Strategy> StrategyNamed(const std::string& name);

class MissionStrategy {
public:
    explicit MissionStrategy(Strategy strategy = Strategy::Invest) : strategy(strategy) {}

    Task Next(const Sight& sight);

    // The bot found it could not mine at this place; leave it alone a while.
    void AvoidPlace(engine::Vec3 place, double until) { avoided[Key(place)] = until; }

private:
    std::optional<Task> UseWindows(const Sight& s);
    std::optional<Task> UseExchangeWindow(const Sight& s);
    std::optional<Task> UseUpgradeWindow(const Sight& s);
    std::optional<Task> Invest(const Sight& s);
    Task Collect(const Sight& s, const MissionView& mission);
    Task Build(const Sight& s);
    Task Upgrade(const Sight& s);

    Task Earn(const Sight& s, int wanted);
    Task PickUpPiles(const Sight& s);
    static const IncomeSpot* RichestPile(const Sight& s);
    Task CollectPile(const Sight& s, const IncomeSpot& income, const std::string& forWhat);
    Task WaitBesidePile(const Sight& s, const IncomeSpot& income, const std::string& forWhat);
    Task Gather(const Sight& s, EResourceType resource, int wanted, const std::string& forWhat);
    Task Mine(const Sight& s, EResourceType resource, const std::string& forWhat);
    Task Sell(const Sight& s);
    Task Reach(const Sight& s, const Spot& spot, Activity activity, const std::string& what);
    std::optional<Task> BuyCapacity(const Sight& s, bool needed);
    static long long Key(engine::Vec3 p);

    Strategy strategy;
    std::map<long long, double> avoided;
    int upgradeVisitMoney = -1; // money held at the last visit that bought nothing
    // The cheapest upgrade the window offered at the last look (none: all at
    // the top); before the first look, a guess.
    std::optional<int> cheapestUpgrade = 40;
};

// The money the banner's mission still asks for: what is left to pay into its
// zone or mill pad when that is priced in money; 0 otherwise.
int MoneyNeeded(const Sight& s);

} // namespace autoplay
