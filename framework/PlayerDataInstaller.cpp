#include "framework/PlayerDataInstaller.h"

#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

namespace Corvel {

namespace {
Bootstrap& TheBootstrap() {
    Bootstrap* b = Bootstrap::Instance();
    if (b == nullptr) {
        throw std::logic_error("no Bootstrap in the scene");
    }
    return *b;
}
} // namespace

void PlayerDataInstaller::Process() {
    stored = HandlePlayerData();
    record = GameTypes().asPlayerData(stored);
    Bootstrap& bootstrap = TheBootstrap();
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
    return TheBootstrap().Adopt(std::move(loaded));
}

void PlayerDataInstaller::Save() {
    if (stored != nullptr) {
        SaveExtension::SaveBytes(GameTypes().encodePlayerData(*stored), saveKey);
    }
}

} // namespace Corvel
