#pragma once
// A reference the content must set, read where it is needed: a clear error
// naming it instead of a null dereference when the content left it out.
#include "engine/core/Ref.h"

#include <string>

namespace engine {

template <class T> T& Required(T* value, const std::string& what) {
    if (value == nullptr) {
        ThrowNotSet(what);
    }
    return *value;
}

template <class T> T& Required(const Ref<T>& ref, const std::string& what) {
    return Required(ref.Get(), what);
}

} // namespace engine
