#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {
namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : mangled;
}

} // namespace

std::string DemangledName(const std::type_info& type) {
    return Demangle(type.name());
}

std::string ClassName(const std::type_info& type) {
    return ClassName(std::type_index(type));
}

std::string ClassName(std::type_index type) {
    std::string name = Demangle(type.name());
    const size_t angle = name.find('<');
    const size_t colon = name.rfind("::", angle);
    if (colon != std::string::npos && (angle == std::string::npos || colon < angle)) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace engine
