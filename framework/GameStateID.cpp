/*
 * Finds a state's name by scanning the EnumNames table; 4 has no entry and gives "4".
 */
#include "framework/GameStateID.h"

namespace Corvel {

std::string ToString(GameStateID id) {
    for (const auto& [value, name] : engine::EnumNames<GameStateID>::values) {
        if (value == id) {
            return name;
        }
    }
    return std::to_string(static_cast<int>(id));
}

} // namespace Corvel
