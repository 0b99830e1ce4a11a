#pragma once
// The running game's shared records and save request, reached through the
// bootstrap for the components that are not systems (and so get no injection).
namespace Corvel {
class PlayerData;
class GameData;
} // namespace Corvel

// Nullptr while no bootstrap has published its records.
Corvel::PlayerData* SessionPlayerData();
Corvel::GameData* SessionGameData();

// Raises the bootstrap's save event. Without a bootstrap nothing happens, as
// with a save event nobody listens to.
void RequestGameSave();
