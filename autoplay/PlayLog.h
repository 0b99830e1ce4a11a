#pragma once
// What the report is made of: per mission its times and reward, the totals
// and the time split, and one timeline row per simulated second. The log
// reads the game's records to name missions exactly; the bot never sees it.
#include "autoplay/Sight.h"
#include "autoplay/Task.h"
#include "engine/core/Ref.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
} // namespace engine
namespace Corvel {
class Bootstrap;
} // namespace Corvel
class MissionSystem;

namespace autoplay {

struct MissionRecord {
    int index = 0;
    std::string text;
    std::string kind; // the mission's specific kind, e.g. "BuildIncome1"
    double start = 0;
    std::optional<double> end;
    int reward = 0;
    EMissionType general = EMissionType::GetResource;
    EObjectType object = EObjectType::None;
    std::array<double, ActivityCount> split{}; // seconds per Activity; sums to the duration
    // Deliveries: a pay, upgrade or sale visit after mining since the last one.
    int roundTrips = 0;
    std::map<std::string, double> waits; // seconds waited, per reason
    // The longest stretch in which the player's input changed nothing (waiting, tours).
    double longestIdle = 0;
};

// Money earned, by where it came from. The log tells them apart by what it sees:
// a gain while the exchange window is open is a sale, coins landing after a claim
// are the reward, and every other gain is a pile's.
struct Income {
    long long piles = 0, rewards = 0, sales = 0;

    // Books one gain; `rewardOwed` is what claimed rewards have yet to bring in.
    void Add(int gain, bool exchangeOpen, long long& rewardOwed);
};

// A mission with a longer idle stretch than this is flagged in the report.
constexpr double IdleFlagSeconds = 30;

struct TimelineRow {
    int second = 0;
    int money = 0, wood = 0, stone = 0;
    int energy = 0;
    int capacity = 0;
    int mission = 0;
    int helpers = 0;
    // Money still to pay for the mission's target, when it is priced in money.
    int need = 0;
    int supply = 0, demand = 0; // energy: the mills' output, the buildings' use
};

struct PlayTotals {
    double time = 0;
    long long moneyEarned = 0, moneySpent = 0;
    long long woodMined = 0, stoneMined = 0;
    int helpersBought = 0;
    int upgradesBought = 0; // player upgrade levels: capacity and speed
    int moneyOnHand = 0;    // at the last look
    double distance = 0;
    Income income;
    std::array<double, ActivityCount> split{}; // seconds per Activity
};

class PlayLog {
public:
    // Call once per look before the frame runs, with what the bot did since the last
    // one and, while it waited, why.
    void Observe(engine::World& world, const Sight& sight, Activity lastActivity,
                 const std::string& waitReason = {});

    // Missions claimed since the chain began (the saved mission index).
    int MissionIndex() const { return missionIndex; }
    // No mission left and no reward on offer.
    bool ChainFinished() const { return finished; }

    const std::vector<MissionRecord>& Missions() const { return missions; }
    const std::vector<TimelineRow>& Timeline() const { return timeline; }
    const PlayTotals& Totals() const { return totals; }

    // How the bot spent its money, for the report's heading.
    const std::string& Strategy() const { return strategy; }
    void SetStrategy(std::string name) { strategy = std::move(name); }

private:
    // What changed since the last look: time by activity, distance, money, what was mined, round trips.
    void Account(const Sight& s, Activity lastActivity, const std::string& waitReason,
                 MissionRecord* current);
    // The saved mission index moved: the current mission ends and the next one's record begins.
    void NextMission(int index, const MissionSystem& system, double time, MissionRecord* current);
    // One row per simulated second.
    void AddTimelineRow(const Sight& s, int index, const Corvel::Bootstrap& bootstrap);

    std::vector<MissionRecord> missions;
    std::vector<TimelineRow> timeline;
    PlayTotals totals;
    std::string strategy;
    int missionIndex = -1;
    bool finished = false;
    bool started = false;
    double lastTime = 0;
    double idleStretch = 0;
    Sight last;
    int indexedLoad = -1;
    long long rewardOwed = 0; // claimed, its coins still flying
    bool minedSinceTrip = false;
    engine::Ref<Corvel::Bootstrap> bootstrapRef;
    engine::Ref<MissionSystem> missionsRef;
};

} // namespace autoplay
