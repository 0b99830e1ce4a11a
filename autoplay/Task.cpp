/*
 * Gives each Activity its word for the report; the switch has no default, so a compiler can warn
 * when a new value lacks a case, and the final return covers values outside the enum.
 */
#include "autoplay/Task.h"

namespace autoplay {

const char* ActivityName(Activity activity) {
    switch (activity) {
    case Activity::Walking:
        return "walking";
    case Activity::Mining:
        return "mining";
    case Activity::Paying:
        return "paying";
    case Activity::Collecting:
        return "collecting";
    case Activity::Selling:
        return "selling";
    case Activity::Upgrading:
        return "upgrading";
    case Activity::Riding:
        return "riding";
    case Activity::Touring:
        return "touring";
    case Activity::Waiting:
        return "waiting";
    }
    return "waiting";
}

} // namespace autoplay
