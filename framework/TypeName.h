#pragma once
// Readable class names for log lines and errors.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Corvel {

// "Corvel::Bootstrap" -> "Bootstrap".
std::string ClassName(const std::type_info& type);
std::string ClassName(std::type_index type);

} // namespace Corvel
