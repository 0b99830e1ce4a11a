#pragma once
// A scene reference that the content must set: a clear error naming it
// instead of a null dereference when the scene forgot it.
#include <stdexcept>
#include <string>

template <class T> T& Required(T* value, const std::string& what) {
    if (value == nullptr) {
        throw std::logic_error(what + " is not set");
    }
    return *value;
}
