#pragma once
// The scene owns its objects (and through them their components), keeps the
// roots in order, runs the per-frame passes and destroys objects.
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

// Source object -> its copy, while instantiating.
using CloneMap = std::unordered_map<const GameObject*, GameObject*>;

class Scene {
public:
    // A live scene runs callbacks; a template store only holds objects.
    Scene(World* world, bool live);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    World* world() const { return ownerWorld; }
    bool live() const { return isLive; }

    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deep copy of an object tree (from this scene or a template store);
    // references inside the copied tree point to the copies.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Removes the object and its children at the end of the frame.
    void Destroy(GameObject& object);
    void DestroyImmediate(GameObject& object);
    // Destroys every object (except those marked to survive when asked).
    void Clear(bool keepPersistent);

    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* root : roots) {
            root->gameObject().CollectInChildren(out, includeInactive);
        }
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* root : roots) {
            if (T* t = root->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    // Active objects only.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // A root by name, or a path "Root/Child/Grandchild"; active or not.
    GameObject* Find(std::string_view path) const;
    // Every object, depth-first, parents before children, roots in order.
    void ForEachObject(const std::function<void(GameObject&)>& f) const;

    const std::vector<Transform*>& rootTransforms() const { return roots; }
    size_t objectCount() const { return objects.size(); }
    size_t componentCount() const;
    RoutineScheduler& routines() { return scheduler; }

    // While a batch is open, new components are not woken; closing the last
    // batch wakes them in creation order (parents before children).
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    // Frame passes, driven by the world.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void BroadcastQuit();

    // Calls f, and logs instead of propagating anything it throws.
    template <class F> static void Guard(const Component& c, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportException(c, callback, e.what());
        } catch (...) {
            ReportException(c, callback, nullptr);
        }
    }
    static void ReportException(const Component& c, const char* callback, const char* what);

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    std::vector<Transform*>& RootList() { return roots; }
    void Attach(GameObject& object, std::unique_ptr<Component> component, ComponentType& type);
    void SetObjectActive(GameObject& object, bool value);
    void SetComponentEnabled(Component& component, bool value);
    void OnHierarchyChanged(GameObject& object, bool wasActive);
    void Propagate(GameObject& object, bool nowActive);
    static bool Runnable(const Component& c);
    void Wake(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Unregister(Component& c);
    GameObject& InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation);
    GameObject& CloneTree(const GameObject& source, Transform* parent, CloneMap& map);
    void CopyFields(const GameObject& source, CloneMap& map);
    void FreeTree(GameObject& object);

    World* ownerWorld;
    bool isLive;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    CallbackList starts, updates, lateUpdates, fixedUpdates;
    std::vector<Ref<GameObject>> pendingDestroy;
    std::vector<Ref<Component>> pendingWake;
    RoutineScheduler scheduler;
    int batchDepth = 0;
    uint64_t nextSequence = 1;
};

} // namespace engine
