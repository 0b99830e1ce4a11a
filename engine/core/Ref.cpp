/*
 * Builds the logic_error texts thrown for unset references; the overload taking a type wraps its
 * name and passes it on.
 */
#include "engine/core/Ref.h"

#include <cxxabi.h>
#include <memory>
#include <stdexcept>

namespace engine {

void ThrowNotSet(const std::string& what) {
    throw std::logic_error(what + " is not set");
}

void ThrowUnsetReference(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc'd memory, so the deleter has to be free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    ThrowNotSet(std::string("a reference to ") + (status == 0 && name ? name.get() : type.name()));
}

} // namespace engine
