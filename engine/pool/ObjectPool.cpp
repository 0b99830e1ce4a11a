#include "engine/pool/ObjectPool.h"

#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace engine {

// On first use the map creates an entry with an empty Ref, which fails the comparison just as a
// stale one does, so new and outdated bins are set up by the same path.
ObjectPool::Bin& ObjectPool::BinFor(const GameObject& original) {
    Bin& bin = bins[&original];
    if (bin.original.Get() != &original) {
        // A new template at the address of a destroyed one: start afresh.
        for (const Ref<GameObject>& r : bin.idle) {
            if (GameObject* stale = r.Get()) {
                world.scene().Destroy(*stale);
            }
        }
        bin = Bin{Ref<GameObject>(const_cast<GameObject*>(&original)), {}};
    }
    return bin;
}

ObjectPool::Instance* ObjectPool::Find(const GameObject& object) {
    auto it = instances.find(&object);
    if (it == instances.end()) {
        return nullptr;
    }
    if (it->second.object.Get() != &object) {
        instances.erase(it); // a destroyed instance's address, reused
        return nullptr;
    }
    return &it->second;
}

bool ObjectPool::Owns(const GameObject& object) const {
    auto it = instances.find(&object);
    return it != instances.end() && it->second.object.Get() == &object;
}

GameObject& ObjectPool::MakeInstance(const GameObject& original, Transform* parent) {
    if (instances.size() >= sweepAt) {
        DropDeadInstances();
        sweepAt = std::max<size_t>(64, instances.size() * 2);
    }
    GameObject& made = world.scene().Instantiate(original, parent);
    instances[&made] = Instance{Ref<GameObject>(made), &original, false, {}};
    return made;
}

GameObject& ObjectPool::Spawn(const GameObject& original, const Vec3& position, const Quat& rotation,
                              Transform* parent) {
    Bin& bin = BinFor(original);
    while (!bin.idle.empty()) {
        Ref<GameObject> ref = bin.idle.back();
        bin.idle.pop_back();
        GameObject* object = ref.Get();
        if (object == nullptr) {
            continue; // destroyed by someone else while it waited
        }
        Instance* instance = Find(*object);
        if (instance == nullptr) {
            continue;
        }
        instance->idle = false; // an idle instance has no return pending: going idle dropped it
        Transform& t = object->transform();
        t.SetParent(parent, false);
        t.SetLocalScale(original.transform().localScale());
        t.SetPositionAndRotation(position, rotation);
        object->SetActive(true);
        return *object;
    }
    GameObject& made = MakeInstance(original, parent);
    made.transform().SetPositionAndRotation(position, rotation);
    if (!made.activeSelf()) {
        made.SetActive(true);
    }
    return made;
}

void ObjectPool::Despawn(GameObject& object) {
    Instance* instance = Find(object);
    if (instance == nullptr) {
        world.scene().Destroy(object);
        return;
    }
    returns.Free(std::exchange(instance->pendingReturn, {}));
    if (instance->idle) {
        return;
    }
    auto bin = bins.find(instance->original);
    if (bin == bins.end() || bin->second.original.Get() != instance->original) {
        // Its template is gone, so nothing could spawn it again.
        instances.erase(&object);
        world.scene().Destroy(object);
        return;
    }
    instance->idle = true;
    bin->second.idle.emplace_back(object);
    object.SetActive(false);
}

ObjectPool::ReturnHandle ObjectPool::Despawn(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        Despawn(object);
        return {};
    }
    Instance* instance = Find(object); // none: not ours, destroyed when due
    if (instance != nullptr && instance->idle) {
        return {};
    }
    const ReturnHandle pending = returns.Add({Ref<GameObject>(object), delaySeconds});
    returnOrder.push_back(pending);
    if (instance != nullptr) {
        returns.Free(instance->pendingReturn);
        instance->pendingReturn = pending;
    }
    return pending;
}

void ObjectPool::CancelReturn(const GameObject& object) {
    if (Instance* instance = Find(object)) {
        returns.Free(std::exchange(instance->pendingReturn, {}));
    }
}

void ObjectPool::Prewarm(const GameObject& original, int count) {
    Bin& bin = BinFor(original);
    // Dead references go first, since the loop counts the bin's size as waiting instances.
    std::erase_if(bin.idle, [](const Ref<GameObject>& r) { return !r; });
    for (int i = static_cast<int>(bin.idle.size()); i < count; ++i) {
        GameObject& made = MakeInstance(original, nullptr);
        made.SetActive(false);
        instances[&made].idle = true;
        bin.idle.emplace_back(made);
    }
}

int ObjectPool::idleCount(const GameObject& original) const {
    auto it = bins.find(&original);
    if (it == bins.end() || it->second.original.Get() != &original) {
        return 0;
    }
    return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(),
                                          [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

void ObjectPool::FrameStep() {
    if (returnOrder.empty()) {
        return;
    }
    const float dt = world.time().deltaTime;
    std::vector<ReturnHandle> due;
    std::erase_if(returnOrder, [&](ReturnHandle pending) {
        PendingReturn* r = returns.Resolve(pending);
        if (r == nullptr) {
            return true;
        }
        r->remaining -= dt;
        if (r->remaining > 1e-6f) {
            return false;
        }
        due.push_back(pending);
        return true;
    });
    // Returning deactivates, which may ask for, cancel or supersede returns,
    // even those due now: each is looked up again when its turn comes.
    for (ReturnHandle pending : due) {
        const PendingReturn* r = returns.Resolve(pending);
        if (r == nullptr) {
            continue;
        }
        GameObject* object = r->object.Get();
        returns.Free(pending);
        if (object != nullptr) {
            Despawn(*object);
        }
    }
}

void ObjectPool::DropDeadInstances() {
    std::erase_if(instances, [](const auto& entry) { return !entry.second.object; });
}

void ObjectPool::SceneUnloading() {
    bins.clear();
    instances.clear();
    returns.Clear();
    returnOrder.clear();
}

} // namespace engine
