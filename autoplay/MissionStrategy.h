#pragma once
// Mission strategy: reads the banner and the map and picks the next task:
// mine until full, pay into the zone the mission needs, earn money from piles
// and the exchanger, claim rewards, buy carrying capacity, ride the elevator.
#include "autoplay/Sight.h"
#include "autoplay/Task.h"

#include <map>

namespace autoplay {

// What the banner asks for, as a person reads it.
struct MissionView {
    enum class Kind { None, Collect, Build, Upgrade };
    Kind kind = Kind::None;
    EResourceType resource = EResourceType::Money;
};
MissionView ReadMission(const std::string& bannerText);

class MissionStrategy {
public:
    Task Next(const Sight& sight);

    // The bot found it could not mine at this place; leave it alone a while.
    void AvoidPlace(engine::Vec3 place, double until) { avoided[Key(place)] = until; }

private:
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
    std::optional<Task> UseWindows(const Sight& s);
    static long long Key(engine::Vec3 p);

    std::map<long long, double> avoided;
    int upgradeVisitMoney = -1; // money held at the last visit that bought nothing
};

} // namespace autoplay
