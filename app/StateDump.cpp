#include "app/StateDump.h"

#include "engine/audio/AudioService.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Bootstrap.h"
#include "framework/FrameworkDump.h"
#include "interface/GameUIScreen.h"
#include "model/GameData.h"
#include "model/PlayerData.h"
#include "model/PlayerDataDump.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/MissionObject.h"
#include "progression/MissionSystem.h"
#include "progression/UpgradeUIScreen.h"

#include <fstream>
#include <ostream>

namespace app {
namespace {

// A window counts as shown only when it is active and its x scale is above 0.001, so one that is
// active but scaled down to nothing is reported as closed. A null root counts as closed too.
bool Shown(const engine::GameObject* root) {
    return root != nullptr && root->activeInHierarchy() && root->transform().localScale().x > 0.001f;
}

// What the player faces: the mission, whether they may walk, the open windows
// and whether a camera tour has the screen.
nlohmann::json DumpGameView(engine::World& world, const Corvel::Bootstrap* bootstrap) {
    if (bootstrap == nullptr || bootstrap->PlayerData() == nullptr) {
        return nullptr;
    }
    const PlayerData& player = *bootstrap->PlayerData();
    nlohmann::json view;
    const auto* missions = world.scene().FindObjectOfType<MissionSystem>(true);
    const MissionObject* mission = missions != nullptr ? missions->CurrentMission() : nullptr;
    if (mission != nullptr) {
        view["mission"] = {{"index", player.missionIndex},
                           {"text", mission->description},
                           {"kind", EnumName(mission->missionType)},
                           {"generalKind", EnumName(mission->generalMissionType)},
                           {"count", mission->count},
                           {"value", player.missionValue},
                           {"reward", mission->rewardCount}};
    } else {
        view["mission"] = nullptr;
    }
    const GameData* game = bootstrap->GameData();
    view["canMove"] = game != nullptr && game->CanMove();
    nlohmann::json windows = nlohmann::json::array();
    if (const auto* hud = world.scene().FindObjectOfType<GameUIScreen>(true)) {
        if (Shown(hud->MissionTitle().window.Get())) {
            windows.push_back("MissionBanner");
        }
        if (Shown(hud->MissionWindow().window.Get())) {
            windows.push_back("MissionReward");
        }
        if (Shown(hud->ExchangeWindow().window.Get())) {
            windows.push_back("Exchange");
        }
        if (Shown(hud->ChainSummary().window.Get())) {
            windows.push_back("ChainSummary");
        }
    }
    if (const auto* upgrades = world.scene().FindObjectOfType<UpgradeUIScreen>(true);
        upgrades != nullptr && Shown(upgrades->UpgradesWindow())) {
        windows.push_back("Upgrades");
    }
    view["windows"] = windows;
    bool touring = false;
    if (const CameraController* cameras = CameraController::Instance()) {
        const engine::VirtualCamera* live = world.GetService<engine::CameraBrain>().Live();
        touring = live != nullptr && live != cameras->followCamera.Get();
    }
    view["cameraTour"] = touring;
    return view;
}

} // namespace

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
    // Unlike "player" and "game", which turn null, this key is left out when there is no player
    // character.
    if (const auto* playerCharacter = world.scene().FindObjectOfType<PlayerComponent>()) {
        const engine::Vec3 p = playerCharacter->transform().position();
        out["playerPosition"] = {p.x, p.y, p.z};
    }
    out["audio"] = world.GetService<engine::AudioService>().Dump();
    out["game"] = DumpGameView(world, bootstrap);
    auto& prefs = engine::PreferenceStore::Current();
    // Only the presence and the length of the saved value go into the dump, not its text.
    out["preferences"] = {{"saveKey", prefs.HasKey("saveKey")},
                          {"saveKeyLength", prefs.GetString("saveKey", "").size()}};
    return out;
}

} // namespace app

namespace app {

bool WriteStateDump(engine::World& world, const std::string& target, std::ostream& out, std::ostream& err) {
    // The text is complete before the target is opened, so an exception in DumpState leaves an
    // existing file as it was.
    const std::string text = DumpState(world).dump(2) + "\n";
    if (target == "-") {
        out << text << std::flush;
        return true;
    }
    std::ofstream file(target);
    file << text;
    file.close(); // a full disk only shows when the buffer goes out
    // A stream keeps its failed state, so this one test covers the open, the write and the close.
    if (!file) {
        err << "millstead: " << target << ": cannot write the state dump\n";
        return false;
    }
    return true;
}

} // namespace app
