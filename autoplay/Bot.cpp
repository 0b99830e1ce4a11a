#include "autoplay/Bot.h"

#include "autoplay/PathPlanner.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <sstream>

namespace autoplay {
namespace {

constexpr double ReplanEvery = 3;    // seconds
constexpr double TapEvery = 0.4;     // seconds between taps: windows scale open
constexpr double QuietInSpot = 3.5;  // seconds in a spot without effect before stepping out
constexpr double StepOutFor = 1.2;   // seconds
constexpr double QuietAtPlace = 5;   // seconds by a tree or stone that gives nothing
constexpr double AvoidPlaceFor = 20; // seconds
constexpr float MiningReach = 1.8f;  // metres from the place's centre
constexpr float BesideReach = 0.6f;

float Flat(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2{a.x - b.x, a.z - b.z});
}

} // namespace

bool Bot::Inside(const Sight& s, const Task& t, float margin) {
    // The margin makes the player stand well inside the edge: a half size of 1.0 with margin 0.4
    // leaves 0.6. The floor of 0.2 keeps a small spot reachable. The y of halfSize is the extent
    // along z.
    const engine::Vec2 half = glm::max(t.halfSize - margin, engine::Vec2{0.2f});
    return std::abs(s.player.x - t.where.x) <= half.x && std::abs(s.player.z - t.where.z) <= half.y &&
           std::abs(s.player.y - t.where.y) < 3;
}

engine::Vec2 Bot::WalkTo(const Sight& s, engine::Vec3 goal, float reach) {
    // Plans again when the goal has moved by more than 0.5, the plan has aged past ReplanEvery, or
    // the steering is stuck or idle. Otherwise the old path is kept, which saves a search on each
    // look.
    if (glm::distance(goal, plannedGoal) > 0.5f || s.time - plannedAt > ReplanEvery || steering.Stuck() ||
        !steering.Active()) {
        steering.Follow(PlanPath(world, s.player, goal), reach);
        plannedGoal = goal;
        plannedAt = s.time;
    }
    return steering.Steer(s.player, s.time);
}

BotInput Bot::Carry(const Sight& s) {
    switch (task.kind) {
    case Task::Kind::Wait:
        return {};
    case Task::Kind::Tap:
        return Tap(s);
    case Task::Kind::Stand:
        return Stand(s);
    case Task::Kind::Visit:
        return Visit(s);
    }
    return {};
}

BotInput Bot::Tap(const Sight& s) {
    BotInput in;
    if (s.time - lastTap >= TapEvery) {
        in.tap = task.tapAt;
        lastTap = s.time;
    }
    return in;
}

void Bot::Settle(const Sight& s, bool changed) {
    if (settledAt < 0) {
        settledAt = lastChange = s.time;
    }
    if (changed) {
        lastChange = s.time;
    }
}

// Walks up to a tree, a stone or a place beside a pile and stays; a tree or
// stone that gives nothing for a while is left alone.
BotInput Bot::Stand(const Sight& s) {
    BotInput in;
    const float reach = task.activity == Activity::Mining ? MiningReach : BesideReach;
    if (Flat(s.player, task.where) > reach + 0.05f) {
        in.stick = WalkTo(s, task.where, reach);
        settledAt = -1;
        return in;
    }
    Settle(s, s.load != lastLoad);
    if (task.activity == Activity::Mining && s.time - lastChange > QuietAtPlace) {
        strategy.AvoidPlace(task.where, s.time + AvoidPlaceFor);
        settledAt = -1;
    }
    return in;
}

// Walks into a spot's trigger and stays while it does something; a spot that
// stays quiet is left and entered again (its trigger fires on entering).
BotInput Bot::Visit(const Sight& s) {
    if (s.time < stepOutUntil) {
        return StepOut(s);
    }
    BotInput in;
    if (!Inside(s, task, 0.4f)) {
        in.stick = WalkTo(s, task.where, 0.3f);
        settledAt = -1;
        return in;
    }
    Settle(s, s.load != lastLoad || s.money != lastMoney);
    if (s.time - lastChange > QuietInSpot) {
        stepOutUntil = s.time + StepOutFor;
        settledAt = -1;
    }
    return in;
}

BotInput Bot::StepOut(const Sight& s) {
    engine::Vec3 away = s.player - task.where;
    away.y = 0;
    if (glm::length(away) < 0.1f) {
        away = {0, 0, -1};
    }
    const float out = std::max(task.halfSize.x, task.halfSize.y) + 1.5f;
    BotInput in;
    in.stick = WalkTo(s, task.where + glm::normalize(away) * out, 0.3f);
    return in;
}

void Bot::WatchProgress(const Sight& s) {
    // Everything that counts as progress goes into one text, whose hash is compared with the last
    // one: mission, reward window, capacity, number of incomes, zone payments and pad prices.
    std::ostringstream mark;
    mark << s.banner.text << '|' << s.banner.value << '|' << s.rewardOpen << '|' << s.capacity << '|'
         << s.incomes.size();
    for (const Spot& zone : s.zones) {
        mark << '|' << static_cast<int>(zone.object) << ':' << zone.paid;
    }
    for (const Spot& pad : s.millPads) {
        mark << '|' << pad.price;
    }
    const std::string text = mark.str();
    const long long hash = static_cast<long long>(std::hash<std::string>{}(text));
    // A new mission measures earnings from the money now in hand, not from an earlier peak.
    if (s.banner.text != lastBanner) {
        lastBanner = s.banner.text;
        moneyPeak = s.money;
    }
    // Money counts only above its peak, so spending and earning it back is no progress: with a
    // peak of 50, going from 20 to 45 changes nothing, while 51 restarts the clock.
    if (hash != progressMark || s.money > moneyPeak) {
        progressMark = hash;
        moneyPeak = std::max(moneyPeak, s.money);
        progressAt = s.time;
    }
    // Only the first stall is recorded; later ones leave its message alone.
    if (s.time - progressAt >= StallSeconds && !failure) {
        const std::string mission = s.banner.text.empty() ? "between missions" : "\"" + s.banner.text + "\"";
        failure = "mission " + mission + ": " + task.what + ": no progress for " +
                  std::to_string(static_cast<int>(StallSeconds)) + " simulated seconds";
    }
}

BotInput Bot::Step(const Sight& s) {
    Task next = strategy.Next(s);
    // The timers and the path belong to one goal. A task with the same goal keeps them running, or
    // the quiet limits in Carry would never be reached.
    if (!next.SameGoal(task)) {
        settledAt = -1;
        stepOutUntil = -1;
        steering.Stop();
    }
    task = std::move(next);
    BotInput in = Carry(s);
    lastLoad = s.load;
    lastMoney = s.money;
    activity = glm::length(in.stick) > 0 ? Activity::Walking : task.activity;
    WatchProgress(s);
    return in;
}

} // namespace autoplay
