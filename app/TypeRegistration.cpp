/*
 * Registers content types by handing the whole job to RegisterGameTypes.
 */
#include "app/TypeRegistration.h"

#include "game/GameTypes.h"

namespace app {

void RegisterAllTypes() {
    RegisterGameTypes();
}

} // namespace app
