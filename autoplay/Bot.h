#pragma once
// The player the bot plays: each frame it looks at the screen, keeps to the
// task the strategy chose, and answers with a stick direction and, now and
// then, a tap. It notices when nothing moves forward for five minutes.
#include "autoplay/MissionStrategy.h"
#include "autoplay/Sight.h"
#include "autoplay/StickSteering.h"
#include "autoplay/Task.h"

#include <optional>
#include <string>

namespace engine {
class World;
} // namespace engine

namespace autoplay {

struct BotInput {
    engine::Vec2 stick{0};
    std::optional<engine::Vec2> tap; // screen pixels
};

class Bot {
public:
    static constexpr double StallSeconds = 300;
    // Seconds between two looks at the screen (a quick player's reaction time).
    static constexpr double LookEvery = 0.1;

    explicit Bot(engine::World& world, Strategy strategy = Strategy::Invest)
        : world(world), strategy(strategy) {}

    BotInput Step(const Sight& sight);

    const Task& CurrentTask() const { return task; }
    // Walking while the stick is held, else what the task stands for.
    Activity CurrentActivity() const { return activity; }
    // Set once nothing has moved forward for StallSeconds: what was tried and why it failed.
    const std::optional<std::string>& Failure() const { return failure; }

private:
    BotInput Carry(const Sight& s);
    BotInput Tap(const Sight& s);
    BotInput Stand(const Sight& s);
    BotInput Visit(const Sight& s);
    BotInput StepOut(const Sight& s);
    // Notes when standing there began and when it last changed anything.
    void Settle(const Sight& s, bool changed);
    engine::Vec2 WalkTo(const Sight& s, engine::Vec3 goal, float reach);
    void WatchProgress(const Sight& s);
    static bool Inside(const Sight& s, const Task& t, float margin);

    engine::World& world;
    MissionStrategy strategy;
    StickSteering steering;
    Task task;
    Activity activity = Activity::Waiting;
    std::optional<std::string> failure;

    engine::Vec3 plannedGoal{1e9f};
    double plannedAt = -1;
    double lastTap = -1;
    // Standing in a spot: since when, and when anything last changed there.
    double settledAt = -1;
    double lastChange = -1;
    double stepOutUntil = -1;
    int lastLoad = -1, lastMoney = -1;

    // Progress watch.
    double progressAt = 0;
    long long progressMark = -1;
    int moneyPeak = 0;
    std::string lastBanner;
};

} // namespace autoplay
