#pragma once
// Making game system classes known: as content types (so a scene file can
// hold them) and to the hook dispatch.
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/SystemHooks.h"

#include <string>

namespace Corvel {

template <class T> void RegisterSystem(const std::string& name) {
    engine::TypeRegistry::Global().RegisterComponent<T>(name);
    SystemHooks::Record<T>();
}

// Adds a system made in code rather than read from a scene file.
template <class T> T& AddSystem(engine::GameObject& object) {
    SystemHooks::Record<T>();
    return object.AddComponent<T>();
}

} // namespace Corvel
