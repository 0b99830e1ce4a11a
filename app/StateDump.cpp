#include "app/StateDump.h"

#include "engine/audio/AudioService.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "framework/FrameworkDump.h"
#include "model/PlayerDataDump.h"
#include "player/PlayerComponent.h"

#include <fstream>
#include <ostream>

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
    out["audio"] = world.GetService<engine::AudioService>().Dump();
    auto& prefs = engine::PreferenceStore::Current();
    out["preferences"] = {{"saveKey", prefs.HasKey("saveKey")},
                          {"saveKeyLength", prefs.GetString("saveKey", "").size()}};
    return out;
}

} // namespace app

namespace app {

bool WriteStateDump(engine::World& world, const std::string& target, std::ostream& out, std::ostream& err) {
    const std::string text = DumpState(world).dump(2) + "\n";
    if (target == "-") {
        out << text << std::flush;
        return true;
    }
    std::ofstream file(target);
    file << text;
    file.close(); // a full disk only shows when the buffer goes out
    if (!file) {
        err << "millstead: " << target << ": cannot write the state dump\n";
        return false;
    }
    return true;
}

} // namespace app
