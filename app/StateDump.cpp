#include "app/StateDump.h"

#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "framework/FrameworkDump.h"
#include "model/PlayerDataDump.h"
#include "player/PlayerComponent.h"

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
    out["framework"] = Corvel::DumpFrameworkState(world);
    const auto* bootstrap = world.scene().FindObjectOfType<Corvel::Bootstrap>();
    out["player"] = bootstrap != nullptr && bootstrap->PlayerData() != nullptr
                        ? DumpPlayerData(*bootstrap->PlayerData())
                        : nlohmann::json(nullptr);
    if (const auto* playerCharacter = world.scene().FindObjectOfType<PlayerComponent>()) {
        const engine::Vec3 p = playerCharacter->transform().position();
        out["playerPosition"] = {p.x, p.y, p.z};
    }
    auto& prefs = engine::PreferenceStore::Current();
    out["preferences"] = {{"saveKey", prefs.HasKey("saveKey")},
                          {"saveKeyLength", prefs.GetString("saveKey", "").size()}};
    return out;
}

} // namespace app
