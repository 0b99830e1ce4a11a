#include "framework/PlayerDataInstaller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/FrameWritesService.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Notice.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

#include <algorithm>

namespace Corvel {

void PlayerDataInstaller::Process() {
    stored = HandlePlayerData();
    record = GameTypes().asPlayerData(stored);
    Bootstrap& bootstrap = Bootstrap::Required();
    bootstrap.itemsToInject.push_back(stored);
    bootstrap.SaveEvent.Subscribe([this] { Save(); });
    // Saves raised in one frame reach the disk together at its end, and the
    // frame does not wait for them; what became of them is told a frame later.
    commitListener = std::make_shared<engine::PreferenceStore::CommitListener>(
        [this](const engine::BatchOutcome& outcome) {
            if (std::find(outcome.keys.begin(), outcome.keys.end(), saveKey) == outcome.keys.end()) {
                return;
            }
            if (outcome.failure.empty()) {
                Saved();
            } else {
                Failed(outcome.failure, outcome.cause);
            }
        });
    engine::PreferenceStore::Current().AddCommitListener(commitListener);
    engine::World::Current().GetService<engine::FrameWritesService>();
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
        if (!engine::PreferenceStore::Current().FrameWrites()) {
            Saved();
        }
    } catch (const engine::StorageError& error) {
        Failed(error.what(), error.cause());
    }
}

void PlayerDataInstaller::Saved() {
    if (failing) {
        failing = false;
        engine::Log::Info("Progress is saved again");
    }
}

void PlayerDataInstaller::Failed(const std::string& message, const std::string& cause) {
    if (!failing) {
        engine::Log::Error("Progress cannot be saved: " + message + "; each later save tries again");
    }
    failing = true;
    if (!playerTold) {
        playerTold = true;
        engine::ShowNotice(*gameObject().scene(), "Progress cannot be saved: " + cause + ".",
                           engine::NoticeKind::Banner, NoticeSeconds);
    }
}

} // namespace Corvel
