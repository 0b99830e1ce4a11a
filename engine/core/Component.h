#pragma once
// Base of everything attached to a scene object. The engine calls the virtual
// callbacks; a class takes part in the per-frame passes only for the
// callbacks it overrides (decided at compile time, see ComponentType::Of).
#include "engine/core/ComponentType.h"
#include "engine/core/Handle.h"
#include "engine/core/Ref.h"

#include <coroutine>
#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Routine;
class Scene;

// One running routine, to stop it or ask whether it still runs (its scene's
// RoutineScheduler answers).
using RoutineId = Handle<Routine>;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const ComponentType& type() const { return *componentType; }

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // Place in its scene's creation order: the same in every run of the same session
    // (unlike an address), so it can seed a look that should repeat.
    uint64_t creationOrder() const { return sequence; }

    // Creation, activation and first frame.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Per frame, after the frame, per physics step.
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Contacts; the argument is the other side's collider.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collider&) {}
    virtual void OnCollisionExit(Collider&) {}
    // An animation event of this name reached the object; true when handled.
    virtual bool OnAnimationEvent(const std::string&) { return false; }

    // Timed routines hosted by this component: they stop when it is
    // disabled, deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    template <class T> friend ComponentType& ComponentType::Of();

    GameObject* owner = nullptr;
    ComponentType* componentType = nullptr;
    uint64_t sequence = 0; // creation order, breaks execution-order ties
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool destroyed = false;
    // In the scene's list of those waiting for their first frame (only while
    // they could start: awoken, active and enabled).
    bool startListed = false;
    // The first-frame pass during which the component woke (0: outside one).
    uint64_t wokeInStartPass = 0;
};

template <class T> ComponentType& ComponentType::Of() {
    static ComponentType info = [] {
        ComponentType t{typeid(T).name(), std::type_index(typeid(T)), 0, 0, {}, nullptr};
        if constexpr (detail::HasExecutionOrder<T>) {
            t.executionOrder = T::ExecutionOrder;
        }
        using Base = Component;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Base::*)()>) {
            t.callbacks |= CbStart;
        }
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Base::*)()>) {
            t.callbacks |= CbUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>) {
            t.callbacks |= CbLateUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>) {
            t.callbacks |= CbFixedUpdate;
        }
        if constexpr (detail::HasRegistry<T>) {
            t.registry = detail::RegistrySlot<typename T::RegistryTag>();
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        return t;
    }();
    return info;
}

} // namespace engine
