/*
 * Keeps one table from a system's concrete class to its mask of overridden hooks; a class has to
 * be recorded before Of can answer for it.
 */
#include "framework/SystemHooks.h"

#include "framework/TypeName.h"

#include <stdexcept>
#include <unordered_map>

namespace Corvel {

namespace {
std::unordered_map<std::type_index, uint32_t>& Table() {
    // Built on first use, so recording works even during static initialisation.
    static std::unordered_map<std::type_index, uint32_t> table;
    return table;
}
} // namespace

void SystemHooks::Record(std::type_index type, uint32_t hooks) {
    Table()[type] = hooks;
}

uint32_t SystemHooks::Of(const GameSystem& system) {
    auto it = Table().find(typeid(system));
    if (it == Table().end()) {
        throw std::logic_error("game system class " + ClassName(typeid(system)) +
                               " is not registered (Corvel::RegisterSystem or Corvel::AddSystem)");
    }
    return it->second;
}

} // namespace Corvel
