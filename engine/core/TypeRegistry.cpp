#include "engine/core/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto it = components.find(name);
    return it != components.end() ? it->second : nullptr;
}

// The result points into the map, so registering the same name again changes what it refers to.
const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
    auto it = assets.find(name);
    return it != assets.end() ? &it->second : nullptr;
}

} // namespace engine
