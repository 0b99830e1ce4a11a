/*
 * Fetches the bootstrap instance afresh on each call and checks it for null, so nothing is cached
 * here and callers must handle a null record.
 */
#include "model/GameSession.h"

#include "framework/Bootstrap.h"

Corvel::PlayerData* SessionPlayerData() {
    Corvel::Bootstrap* bootstrap = Corvel::Bootstrap::Instance();
    return bootstrap != nullptr ? bootstrap->PlayerData() : nullptr;
}

Corvel::GameData* SessionGameData() {
    Corvel::Bootstrap* bootstrap = Corvel::Bootstrap::Instance();
    return bootstrap != nullptr ? bootstrap->GameData() : nullptr;
}

void RequestGameSave() {
    if (Corvel::Bootstrap* bootstrap = Corvel::Bootstrap::Instance()) {
        bootstrap->SaveGame();
    }
}
