/*
 * Forwards messages unchanged to the engine's development log.
 */
#include "framework/LogExtensions.h"

#include "engine/core/Log.h"

namespace Corvel {

void LogExtensions::Log(std::string_view message) {
    engine::Log::Dev(message);
}

} // namespace Corvel
