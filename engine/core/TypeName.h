#pragma once
// Readable class names for content type names, log lines and errors.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// "engine::Ref<Corvel::Bootstrap>" as written in code.
std::string DemangledName(const std::type_info& type);
// Without its namespaces (but those inside template arguments):
// "Corvel::Bootstrap" -> "Bootstrap".
std::string ClassName(const std::type_info& type);
std::string ClassName(std::type_index type);

} // namespace engine
