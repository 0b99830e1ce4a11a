#pragma once
// Reuses scene objects made from templates: spawning takes a returned
// instance when there is one, returning deactivates the instance and keeps it.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class ObjectPool : public Service {
    struct PendingReturn;

public:
    // A delayed return still to come.
    using ReturnHandle = Handle<PendingReturn>;

    explicit ObjectPool(World& world) : Service(world) {}

    // The template may be an object of the scene or a template root from
    // the content. A reused instance gets the template's local scale back.
    GameObject& Spawn(const GameObject& original, const Vec3& position, const Quat& rotation,
                      Transform* parent = nullptr);
    // The same component on the spawned copy of the template's object.
    template <class T>
    T& Spawn(const T& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
        GameObject& made = Spawn(original.gameObject(), position, rotation, parent);
        T* component = made.GetComponent<T>();
        if (component == nullptr) {
            throw std::runtime_error("Pool: spawned '" + made.name + "' lacks the template's component");
        }
        return *component;
    }

    // Back to the pool now; cancels a pending delayed return. An object the
    // pool did not make is destroyed.
    void Despawn(GameObject& object);
    // Back to the pool after `delaySeconds` of game time, unless it is
    // returned, spawned again or given another delay before then.
    ReturnHandle Despawn(GameObject& object, float delaySeconds);
    // Forgets a pending delayed return: the object stays out until returned again.
    void CancelReturn(const GameObject& object);
    void Despawn(const Component& c) { Despawn(c.gameObject()); }
    ReturnHandle Despawn(const Component& c, float delaySeconds) {
        return Despawn(c.gameObject(), delaySeconds);
    }
    // Asked for and neither due, cancelled nor superseded yet.
    bool ReturnPending(ReturnHandle pending) const { return returns.Alive(pending); }

    // Makes instances until `count` wait, inactive, for this template.
    void Prewarm(const GameObject& original, int count);

    int idleCount(const GameObject& original) const;
    // Made by the pool and not destroyed since.
    bool Owns(const GameObject& object) const;

    void FrameStep() override;
    // The scene's objects are about to go; nothing is kept.
    void SceneUnloading() override;

private:
    struct Instance {
        Ref<GameObject> object;
        const GameObject* original = nullptr;
        bool idle = false;
        ReturnHandle pendingReturn; // live, or the default handle: cheap to drop when none
    };
    struct Bin {
        Ref<GameObject> original;
        std::vector<Ref<GameObject>> idle;
    };
    struct PendingReturn {
        Ref<GameObject> object;
        float remaining = 0;
    };

    Bin& BinFor(const GameObject& original);
    GameObject& MakeInstance(const GameObject& original, Transform* parent);
    Instance* Find(const GameObject& object);
    void DropDeadInstances();

    std::unordered_map<const GameObject*, Bin> bins;
    std::unordered_map<const GameObject*, Instance> instances;
    SlotTable<PendingReturn, PendingReturn> returns;
    std::vector<ReturnHandle> returnOrder; // due in the order they were asked for
    size_t sweepAt = 64;
};

} // namespace engine
