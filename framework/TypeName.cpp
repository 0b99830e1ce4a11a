/*
 * Turns a compiler's type name into a short class name by demangling it and cutting the leading
 * namespaces.
 */
#include "framework/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Corvel {

std::string ClassName(const std::type_info& type) {
    return ClassName(std::type_index(type));
}

std::string ClassName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces, but not those inside template arguments.
    const size_t angle = name.find('<');
    // Searches backwards from the '<': A::Box<B::C> becomes Box<B::C>. Without a '<', angle is
    // npos and the whole name is searched.
    const size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos && (angle == std::string::npos || colon < angle)) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace Corvel
