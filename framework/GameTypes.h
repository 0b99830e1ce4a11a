#pragma once
// The three shared game types the framework hands around without knowing
// them: the saved progress record, the scene registry and the framework
// configuration asset. The game defines them in this namespace:
//     class Corvel::PlayerData : public engine::Object   (cereal-serializable)
//     class Corvel::GameData   : public engine::Object
//     class Corvel::GameConfig : public engine::Asset
// and binds them once at start-up with Corvel::BindGameTypes<PlayerData,
// GameData, GameConfig>() (framework/GameTypeBinding.h), which gives the
// framework the casts, factories and record codec below. Keeping only these
// declarations here lets framework/ stay free of game headers.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Object;
}

namespace Corvel {

class PlayerData;
class GameData;
class GameConfig;

struct GameTypeBinding {
    // Null when the item is not of (or derived from) the type.
    std::function<PlayerData*(engine::Object*)> asPlayerData;
    std::function<GameData*(engine::Object*)> asGameData;
    std::function<const GameConfig*(const engine::Object*)> asGameConfig;
    // The exact classes, for the bootstrap's publish step.
    std::type_index playerDataType = typeid(void);
    std::type_index gameDataType = typeid(void);
    // Fresh records with their creation defaults.
    std::function<std::unique_ptr<engine::Object>()> newPlayerData;
    std::function<std::unique_ptr<engine::Object>()> newGameData;
    // Binary form of a progress record; decoding throws engine::RecordError.
    std::function<std::string(const engine::Object&)> encodePlayerData;
    std::function<std::unique_ptr<engine::Object>(std::string_view bytes)> decodePlayerData;
    // Range checks of a loaded record: repairs what is out of range and
    // returns one line per repair. Unset when the record class has none.
    std::function<std::vector<std::string>(engine::Object&)> repairPlayerData;

    bool bound() const { return static_cast<bool>(newPlayerData); }
};

// The binding in force; throws std::logic_error when the game has not bound its types.
const GameTypeBinding& GameTypes();
void SetGameTypes(GameTypeBinding binding);

} // namespace Corvel
