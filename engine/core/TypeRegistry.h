#pragma once
// Content type names -> component and asset classes with their authored
// fields. Each module registers its types in a Register...Types function.
#include "engine/core/Asset.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AssetType {
    std::string name;
    std::function<std::unique_ptr<Asset>()> create;
    std::vector<FieldInfo> fields;
    // Rules between the asset's fields, run once they are read.
    std::function<void(const Asset&, ReadContext&)> check = {};
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T> void RegisterComponent(const std::string& name) {
        ComponentType& type = ComponentType::Of<T>();
        type.name = name;
        // Cleared so that registering a name again replaces its fields instead of doubling them.
        auto& fields = componentFields[name];
        fields.clear();
        if constexpr (requires(FieldListBuilder<T> & b) { T::Fields(b); }) {
            FieldListBuilder<T> builder(fields);
            T::Fields(builder);
        }
        // std::map does not move its elements, so this pointer survives later registrations under
        // other names.
        type.fields = &fields;
        // static void CheckContent(const T&, ReadContext&): rules between fields and objects.
        if constexpr (requires(const T& t, ReadContext& ctx) { T::CheckContent(t, ctx); }) {
            type.check = [](const Component& c, ReadContext& ctx) {
                T::CheckContent(static_cast<const T&>(c), ctx);
            };
        }
        components[name] = &type;
    }

    template <class T> void RegisterAsset(const std::string& name) {
        AssetType type{name, [] { return std::unique_ptr<Asset>(new T()); }, {}};
        if constexpr (requires(FieldListBuilder<T> & b) { T::Fields(b); }) {
            FieldListBuilder<T> builder(type.fields);
            T::Fields(builder);
        }
        // static void CheckContent(const T&, ReadContext&), as for components.
        if constexpr (requires(const T& t, ReadContext& ctx) { T::CheckContent(t, ctx); }) {
            type.check = [](const Asset& a, ReadContext& ctx) {
                T::CheckContent(static_cast<const T&>(a), ctx);
            };
        }
        assets[name] = std::move(type);
    }

    // Each under its class name without namespaces.
    template <class... T> void RegisterComponents() { (RegisterComponent<T>(ClassName(typeid(T))), ...); }
    template <class... T> void RegisterAssets() { (RegisterAsset<T>(ClassName(typeid(T))), ...); }

    ComponentType* FindComponent(std::string_view name) const;
    const AssetType* FindAsset(std::string_view name) const;

private:
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, ComponentType*, std::less<>> components;
    std::map<std::string, std::vector<FieldInfo>, std::less<>> componentFields;
    std::map<std::string, AssetType, std::less<>> assets;
};

} // namespace engine
