#pragma once
// One authored field of a content type, type-erased: how to read it from
// content, copy it into an instantiated copy, and write it for dumps.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>

namespace engine {

class Object;
class GameObject;
class ReadContext;

using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

struct FieldInfo {
    std::string name;
    std::function<void(Object& target, const nlohmann::json& value, ReadContext& ctx)> read;
    std::function<void(Object& target, const Object& source, const CloneMap& map)> copy;
    std::function<nlohmann::json(const Object& source)> write;
    // Range or shape the value must have once read; empty when any value will do.
    std::function<void(const Object& target, ReadContext& ctx)> check;
    // Content must give it (its default would mean something else).
    bool given = false;
};

} // namespace engine
