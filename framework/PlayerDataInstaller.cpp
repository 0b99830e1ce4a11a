#include "framework/PlayerDataInstaller.h"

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
    SaveExtension::LoadBytes(saveKey,
                             [&](std::string_view bytes) { loaded = types.decodePlayerData(bytes); });
    return Bootstrap::Required().Adopt(std::move(loaded));
}

void PlayerDataInstaller::Save() {
    if (stored != nullptr) {
        SaveExtension::SaveBytes(GameTypes().encodePlayerData(*stored), saveKey);
    }
}

} // namespace Corvel
