#pragma once
// A scene object: name, tag, layer, own active flag, a transform and the
// components it owns.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer() const { return objectLayer; }
    // Queries see the new layer at once (the collision world hears of it as of a move).
    void SetLayer(int value);
    // Kept when the scene is replaced.
    bool dontDestroyOnLoad = false;

    Scene* scene() const { return ownerScene; }
    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // T's type facts are looked up at compile time here; the overload below takes them from
        // the caller.
        Attach(std::move(component), ComponentType::Of<T>());
        return ref;
    }
    // Adds a component made elsewhere (content loading) with its class facts.
    Component& AddComponent(std::unique_ptr<Component> component, ComponentType& type);

    template <class T> T* GetComponent() const {
        for (const auto& c : comps) {
            if (T* t = As<T>(*c); t != nullptr && !c->destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : comps) {
            if (T* t = As<T>(*c); t != nullptr && !c->destroyed) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Depth-first, this object first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (Transform* child : xform.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &xform; t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }

    // Unfiltered, unlike GetComponents: entries marked destroyed are included.
    const std::vector<std::unique_ptr<Component>>& components() const { return comps; }

private:
    friend class Scene;
    friend class Transform;
    // The component as a T, or nullptr. Scene searches ask this of every
    // component they pass; whether a class is a T is asked of dynamic_cast
    // once per class (the component's type is its exact class) and kept.
    template <class T> static T* As(Component& c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            static std::vector<signed char> known; // by ComponentType::index: 0 not yet asked, 1 no, 2 yes
            const size_t i = c.type().index;
            if (i >= known.size()) {
                known.resize(i + 1, 0);
            }
            if (known[i] == 0) {
                known[i] = dynamic_cast<T*>(&c) != nullptr ? 2 : 1;
            }
            return known[i] == 2 ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    void Attach(std::unique_ptr<Component> component, ComponentType& type);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !hierarchyActive) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (Transform* child : xform.children()) {
            child->gameObject().CollectInChildren(out, includeInactive);
        }
    }

    Scene* ownerScene;
    Transform xform;
    std::vector<std::unique_ptr<Component>> comps;
    bool selfActive = true;
    bool hierarchyActive = true;
    size_t storeIndex = 0;
    int registeredBelow = 0; // registered components on this object and below
    int moveWatchers = 0;
    bool moveQueued = false;
    int objectLayer = 0;
};

} // namespace engine
