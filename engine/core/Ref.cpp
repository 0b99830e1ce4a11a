#include "engine/core/Ref.h"

#include "engine/core/TypeName.h"

#include <stdexcept>

namespace engine {

void ThrowNotSet(const std::string& what) {
    throw std::logic_error(what + " is not set");
}

void ThrowUnsetReference(const std::type_info& type) {
    ThrowNotSet("a reference to " + DemangledName(type));
}

} // namespace engine
