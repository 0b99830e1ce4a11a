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
    // A root by name, or a path "Root/Child/Grandchild"; active or not.
    GameObject* Find(std::string_view path) const;
    // Every object, depth-first, parents before children, roots in order.
    void ForEachObject(const std::function<void(GameObject&)>& f) const;

    // What FindObjectsOfType<T>() would return, one at a time, without a walk
    // of the scene: classes that declare `using RegistryTag = T;` (and their
    // subclasses) are kept in a list per tag. Hierarchy order; the components
    // present when the walk begins; those destroyed on the way are skipped.
    template <class T, class F> void ForEachRegistered(F&& f) {
        static_assert(detail::HasRegistry<T>, "the class keeps no registry");
        const auto slot = static_cast<size_t>(detail::RegistrySlot<typename T::RegistryTag>());
        if (slot >= registries.size()) {
            return;
        }
        Registry& r = registries[slot];
        if (r.depth == 0) {
            SortRegistry(r);
        }
        RegistryWalk walk(r);
        const size_t n = r.members.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = r.members[i];
            if (c != nullptr && !c->destroyed && c->owner->hierarchyActive) {
                f(*static_cast<T*>(c));
            }
        }
    }

    // Objects watched for moves (the collision world watches those with colliders)
    // are listed when their world placement changes, once until taken.
    void WatchMoves(GameObject& object, bool watch);
    template <class F> void TakeMoved(F&& f) {
        auto batch = std::move(moved);
        moved.clear();
        for (GameObject* o : batch) {
            o->moveQueued = false;
        }
        for (GameObject* o : batch) {
            f(*o);
        }
    }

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
    // Lists or unlists the component for its first frame as its state allows.
    void ListForStart(Component& c);
    void Activate(Component& c);
    void Deactivate(Component& c);
    void Unregister(Component& c);
    GameObject& InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation);
    GameObject& CloneTree(const GameObject& source, Transform* parent, CloneMap& map);
    void CopyFields(const GameObject& source, CloneMap& map);
    void FreeTree(GameObject& object);

    struct Registry {
        std::vector<Component*> members;
        // Moves when an object holding members changes place in the hierarchy.
        uint64_t orderEpoch = 1;
        uint64_t sortedEpoch = 0;
        bool sorted = false;
        bool holes = false; // members freed while a walk ran
        int depth = 0;      // walks in progress
    };
    // Keeps the registry's depth right however the walk ends.
    struct RegistryWalk {
        explicit RegistryWalk(Registry& r) : registry(r) { ++registry.depth; }
        ~RegistryWalk();
        RegistryWalk(const RegistryWalk&) = delete;
        RegistryWalk& operator=(const RegistryWalk&) = delete;
        Registry& registry;
    };
    void TransformMoved(GameObject& object) {
        if (object.moveWatchers > 0 && !object.moveQueued) {
            object.moveQueued = true;
            moved.push_back(&object);
        }
    }
    void Register(Component& c);
    void Unregistered(Component& c);
    void SortRegistry(Registry& r);
    // The object is about to change place: only the registries with members on it
    // or below need sorting again.
    void RegistryOrderChanged(const GameObject& object);

    World* ownerWorld;
    bool isLive;
    std::vector<Registry> registries;
    std::vector<GameObject*> moved;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    class RemovalHold;
    CallbackList starts, updates, lateUpdates, fixedUpdates;
    std::vector<Ref<GameObject>> pendingDestroy;
    std::vector<Ref<Component>> pendingWake;
    RoutineScheduler scheduler;
    int batchDepth = 0;
    uint64_t startPass = 0; // first-frame passes begun
    bool inStartPass = false;
    uint64_t nextSequence = 1;
};

} // namespace engine
