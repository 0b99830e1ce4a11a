#pragma once
// Making classes known as content types under their own class names (so a
// scene file can hold them), and game systems to the hook dispatch as well.
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/SystemHooks.h"
#include "framework/TypeName.h"

#include <typeinfo>

namespace Corvel {

// Content names a class by its name without namespaces: Snippets::Settings::SettingsUI is "SettingsUI".
template <class... T> void RegisterComponents() {
    engine::TypeRegistry::Global().RegisterComponents<T...>();
}

template <class... T> void RegisterAssets() {
    engine::TypeRegistry::Global().RegisterAssets<T...>();
}

template <class... T> void RegisterSystems() {
    RegisterComponents<T...>();
    (SystemHooks::Record<T>(), ...);
}

// Adds a system made in code rather than read from a scene file.
template <class T> T& AddSystem(engine::GameObject& object) {
    SystemHooks::Record<T>();
    return object.AddComponent<T>();
}

} // namespace Corvel
