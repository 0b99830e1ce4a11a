#pragma once
// Per-class facts about a component: its content name, execution order, which
// callbacks the class overrides, how to create it and its authored fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ReadContext;
struct FieldInfo;

enum Callback : uint32_t {
    CbStart = 1u << 0,
    CbUpdate = 1u << 1,
    CbLateUpdate = 1u << 2,
    CbFixedUpdate = 1u << 3,
};

struct ComponentType {
    std::string name;
    std::type_index type;
    int executionOrder = 0;
    uint32_t callbacks = 0;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract classes
    std::vector<FieldInfo>* fields = nullptr;           // set when registered for content
    int registry = -1; // the scene list this class is kept in (see Scene::ForEachRegistered), or -1
    // Run on every such component of a loaded scene, once all its references are set.
    std::function<void(const Component&, ReadContext&)> check = {};
    // Dense, one per class: what "is this class a T" lookups are kept by.
    size_t index = NewIndex();

    template <class T> static ComponentType& Of();

private:
    static size_t NewIndex();
};

namespace detail {
int NewRegistrySlot();
// One slot per tag class, shared by its subclasses.
template <class Tag> int RegistrySlot() {
    static const int slot = NewRegistrySlot();
    return slot;
}
template <class T>
concept HasRegistry = requires {
    typename T::RegistryTag;
};
template <class T>
concept HasExecutionOrder = requires {
    { T::ExecutionOrder } -> std::convertible_to<int>;
};
} // namespace detail

} // namespace engine
