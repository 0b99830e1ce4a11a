#include "framework/PlayerDataInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Notice.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

namespace Corvel {

void PlayerDataInstaller::Process() {
    stored = HandlePlayerData();
    record = GameTypes().asPlayerData(stored);
    Bootstrap& bootstrap = Bootstrap::Required();
    bootstrap.itemsToInject.push_back(stored);
    bootstrap.SaveEvent.Subscribe([this] { Save(); });
}

engine::Object* PlayerDataInstaller::HandlePlayerData() {
    return LoadRecord();
}

Corvel::PlayerData* PlayerDataInstaller::Load() {
    return GameTypes().asPlayerData(LoadRecord());
}

engine::Object* PlayerDataInstaller::LoadRecord() {
    const GameTypeBinding& types = GameTypes();
    // The default is made on every load, stored record or not.
    std::unique_ptr<engine::Object> loaded = types.newPlayerData();
    const bool stored = SaveExtension::LoadBytes(
        saveKey, [&](std::string_view bytes) { loaded = types.decodePlayerData(bytes); });
    if (stored && types.repairPlayerData) {
        const std::vector<std::string> repairs = types.repairPlayerData(*loaded);
        for (const std::string& repair : repairs) {
            engine::Log::Warning(std::string("Saved progress repaired: ") + repair);
        }
        if (!repairs.empty()) {
            // The original stays readable aside; the repaired record replaces
            // it at once, so the next start neither repairs nor keeps it again.
            SaveExtension::KeepRepaired(saveKey);
            SaveExtension::SaveBytes(types.encodePlayerData(*loaded), saveKey);
        }
    }
    return Bootstrap::Required().Adopt(std::move(loaded));
}

void PlayerDataInstaller::Save() {
    if (stored == nullptr) {
        return;
    }
    // A failed write leaves the record in memory and the store as it was; the
    // next save writes the whole record again, so nothing is lost once the
    // store takes writes again.
    try {
        SaveExtension::SaveBytes(GameTypes().encodePlayerData(*stored), saveKey);
        if (failing) {
            failing = false;
            engine::Log::Info("Progress is saved again");
        }
    } catch (const engine::StorageError& error) {
        if (!failing) {
            engine::Log::Error(std::string("Progress cannot be saved: ") + error.what() +
                               "; each later save tries again");
        }
        failing = true;
        if (!playerTold) {
            playerTold = true;
            engine::ShowNotice(*gameObject().scene(), "Progress cannot be saved: " + error.cause() + ".",
                               engine::NoticeKind::Banner, NoticeSeconds);
        }
    }
}

} // namespace Corvel
