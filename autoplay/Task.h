#pragma once
// One thing the bot is doing, chosen by the mission strategy and carried out
// by the bot with the stick and taps.
#include "engine/core/Math.h"
#include "model/GameEnums.h"

#include <string>

namespace autoplay {

// Where the time goes, for the report.
enum class Activity { Walking, Mining, Paying, Collecting, Selling, Upgrading, Riding, Touring, Waiting };
const char* ActivityName(Activity activity);
constexpr int ActivityCount = 9;

struct Task {
    enum class Kind {
        Wait,  // stand still
        Tap,   // press a button on the screen
        Stand, // walk up to a place (a tree, a stone, beside a pile) and stay
        Visit, // walk into a spot's trigger and stay while it does something
    };
    Kind kind = Kind::Wait;
    engine::Vec3 where{0};
    engine::Vec2 halfSize{1};
    engine::Vec2 tapAt{0};
    Activity activity = Activity::Waiting; // what standing there counts as
    std::string what;                      // for the failure line: "paying Tree into WaterMill2"
    std::string reason;                    // why a wait waits, the same in every mission: "income"

    bool SameGoal(const Task& other) const {
        return kind == other.kind &&
               glm::all(glm::lessThan(glm::abs(where - other.where), engine::Vec3{0.01f}));
    }
};

} // namespace autoplay
