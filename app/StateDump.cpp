#include "app/StateDump.h"

namespace app {

nlohmann::json DumpState(engine::World& world) {
    nlohmann::json out;
    out["frameCount"] = world.time().frameCount;
    out["time"] = world.time().time;
    out["unscaledTime"] = world.time().unscaledTime;
    out["scene"] = world.currentSceneFile().string();
    out["scenesLoaded"] = world.loadCount();
    out["objects"] = world.scene().objectCount();
    out["components"] = world.scene().componentCount();
    return out;
}

} // namespace app
