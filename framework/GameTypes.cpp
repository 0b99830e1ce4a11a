/*
 * Keeps the process's single binding, which is replaced as a whole and read by reference.
 */
#include "framework/GameTypes.h"

#include <stdexcept>

namespace Corvel {

namespace {
GameTypeBinding& Binding() {
    // Built on first use, so binding works even during static initialization of another source
    // file.
    static GameTypeBinding binding;
    return binding;
}
} // namespace

const GameTypeBinding& GameTypes() {
    if (!Binding().bound()) {
        throw std::logic_error("the game's PlayerData, GameData and GameConfig are not bound "
                               "(call Corvel::BindGameTypes at start-up)");
    }
    return Binding();
}

void SetGameTypes(GameTypeBinding binding) {
    Binding() = std::move(binding);
}

} // namespace Corvel
