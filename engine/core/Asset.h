#pragma once
// A read-only content record (a configuration asset) loaded from content/assets.
#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Asset : public Object {
public:
    std::string id;
    // The registered content type name.
    std::string typeName;
};

} // namespace engine
