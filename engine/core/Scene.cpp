#include "engine/core/Scene.h"

#include "engine/core/FieldInfo.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

namespace detail {
int NewRegistrySlot() {
    // The count is shared by the whole process, not kept per scene, so a slot number means the
    // same in each scene.
    static int next = 0;
    return next++;
}
} // namespace detail

size_t ComponentType::NewIndex() {
    static size_t next = 0;
    return next++;
}

Scene::Scene(World* world, bool live) : ownerWorld(world), isLive(live) {}

Scene::~Scene() {
    Clear(false);
}

// The object is listed as a root first, even when a parent is given. storeIndex records its place
// in objects, which lets FreeTree remove it without a search.
GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.storeIndex = objects.size();
    objects.push_back(std::move(object));
    roots.push_back(&ref.transform());
    if (parent != nullptr) {
        ref.transform().SetParent(parent, false);
    }
    return ref;
}

void Scene::ReportException(const Component& c, const char* callback, const char* what) {
    // A null what selects the wording for an unknown exception and drops the message part.
    Log::Error(std::string(what != nullptr ? "Exception" : "Unknown exception") + " in " + c.type().name +
               "." + callback + " on '" + c.gameObject().name + "'" +
               (what != nullptr ? std::string(": ") + what : ""));
}

size_t Scene::componentCount() const {
    size_t n = 0;
    for (const auto& o : objects) {
        n += o->comps.size();
    }
    return n;
}

void Scene::Attach(GameObject& object, std::unique_ptr<Component> component, ComponentType& type) {
    Component& c = *component;
    // Searches take a component's class facts for its exact class (GameObject::As).
    if (std::type_index(typeid(c)) != type.type) {
        throw std::logic_error("a component of the class " + std::string(typeid(c).name()) +
                               " attached with the facts of " + type.name);
    }
    c.owner = &object;
    c.componentType = &type;
    c.sequence = nextSequence++;
    object.comps.push_back(std::move(component));
    if (type.registry >= 0) {
        Register(c);
    }
    if (!isLive) {
        return;
    }
    if (batchDepth > 0) {
        pendingWake.emplace_back(&c);
    } else if (object.hierarchyActive) {
        Wake(c);
        if (c.Alive() && c.isEnabled && object.hierarchyActive) {
            Activate(c);
        }
    }
}

void Scene::Register(Component& c) {
    const auto slot = static_cast<size_t>(c.componentType->registry);
    if (slot >= registries.size()) {
        registries.resize(slot + 1);
    }
    Registry& r = registries[slot];
    r.members.push_back(&c);
    // The new member sits at the end whatever its place in the hierarchy, so SortRegistry has to
    // order the list again.
    r.sorted = false;
    // The object and each of its ancestors count the registered components at or below them, which
    // lets RegistryOrderChanged skip branches without any.
    for (Transform* t = &c.owner->xform; t != nullptr; t = t->parentPtr) {
        ++t->owner->registeredBelow;
    }
}

void Scene::WatchMoves(GameObject& object, bool watch) {
    // A count rather than a flag, so watchers can overlap; each call with true needs a matching
    // one with false.
    object.moveWatchers += watch ? 1 : -1;
}

void Scene::Unregistered(Component& c) {
    Registry& r = registries[static_cast<size_t>(c.componentType->registry)];
    auto it = std::find(r.members.begin(), r.members.end(), &c);
    if (it == r.members.end()) {
        return;
    }
    // During a walk the slot is set to null instead of erased, so the positions of the other
    // members do not shift under the loop.
    if (r.depth > 0) {
        *it = nullptr;
        r.holes = true;
    } else {
        r.members.erase(it);
    }
}

Scene::RegistryWalk::~RegistryWalk() {
    // Walks can nest. An inner one that ends with depth still at 1 leaves the nulls alone, and the
    // outermost one sweeps them out.
    if (--registry.depth == 0 && registry.holes) {
        std::erase(registry.members, nullptr);
        registry.holes = false;
    }
}

void Scene::SortRegistry(Registry& r) {
    // A list is sorted again only after a member was added or orderEpoch moved on since the last
    // sort.
    if (r.sorted && r.sortedEpoch == r.orderEpoch) {
        return;
    }
    // Place of each member: sibling indices (from 1) from its root down, then
    // 0 and its index on the object, so an object's own components come before its children's.
    std::vector<std::pair<std::vector<uint32_t>, Component*>> keyed;
    keyed.reserve(r.members.size());
    for (Component* c : r.members) {
        std::vector<uint32_t> key;
        const auto& comps = c->owner->comps;
        for (size_t i = 0; i < comps.size(); ++i) {
            if (comps[i].get() == c) {
                key.push_back(static_cast<uint32_t>(i));
                break;
            }
        }
        key.push_back(0);
        for (const Transform* t = &c->owner->xform; t != nullptr; t = t->parentPtr) {
            key.push_back(static_cast<uint32_t>(t->GetSiblingIndex()) + 1);
        }
        // The key was built from the component upwards and must read from the root down. Component
        // 1 on the second child of the first root gives 1, 0, 2, 1, which becomes 1, 2, 0, 1.
        std::reverse(key.begin(), key.end());
        keyed.emplace_back(std::move(key), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        r.members[i] = keyed[i].second;
    }
    r.sorted = true;
    r.sortedEpoch = r.orderEpoch;
}

// Only raises the epoch of registries with members in this subtree and leaves the sorting to
// SortRegistry. An epoch may rise several times for one change, which costs nothing more, since
// only the difference from sortedEpoch counts.
void Scene::RegistryOrderChanged(const GameObject& object) {
    if (object.registeredBelow == 0) {
        return;
    }
    for (const auto& c : object.comps) {
        if (c->componentType->registry >= 0) {
            ++registries[static_cast<size_t>(c->componentType->registry)].orderEpoch;
        }
    }
    for (const Transform* child : object.xform.kids) {
        RegistryOrderChanged(*child->owner);
    }
}

void Scene::EndBatch() {
    if (--batchDepth > 0) {
        return;
    }
    // Only the outermost batch gets here. The queue is moved out first, so a hook that opens a
    // batch of its own fills a new queue and does not disturb this loop. Entries that died, were
    // woken meanwhile or sit on inactive objects are passed over.
    auto batch = std::move(pendingWake);
    pendingWake.clear();
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (c != nullptr && !c->awoken && c->gameObject().hierarchyActive) {
            Wake(*c);
            if (c->Alive() && c->isEnabled && c->gameObject().hierarchyActive) {
                Activate(*c);
            }
        }
    }
}

// Enters the component in the lists its callbacks mask asks for and calls Awake last, so code run
// from Awake meets a component that is already listed. It stays in the per-frame lists while
// disabled or inactive, where Runnable filters it out, until Unregister. Callers test awoken
// beforehand, as it is not checked here.
void Scene::Wake(Component& c) {
    c.awoken = true;
    c.wokeInStartPass = inStartPass ? startPass : 0;
    const uint32_t cb = c.componentType->callbacks;
    const uint64_t key = CallbackList::Key(c.componentType->executionOrder, c.sequence);
    ListForStart(c);
    if ((cb & CbUpdate) != 0) {
        updates.Add(&c, key);
    }
    if ((cb & CbLateUpdate) != 0) {
        lateUpdates.Add(&c, key);
    }
    if ((cb & CbFixedUpdate) != 0) {
        fixedUpdates.Add(&c, key);
    }
    Guard(c, "Awake", [&c] { c.Awake(); });
}

// Only what could start waits in the first-frame list, so inactive and
// disabled components cost the pass nothing. It is as if every awoken
// component stayed listed from waking to starting: one put back during a pass
// is met later in the same pass when its place comes after the visited one,
// unless it woke during that pass (then it waits for the next, as a new one does).
void Scene::ListForStart(Component& c) {
    // The wanted state is compared with startListed, so callers can simply call this after any
    // change and a repeated call does nothing.
    const bool ready = c.awoken && !c.started && !c.destroyed && c.isEnabled && c.owner->hierarchyActive;
    if (ready == c.startListed) {
        return;
    }
    c.startListed = ready;
    const uint64_t key = CallbackList::Key(c.componentType->executionOrder, c.sequence);
    if (!ready) {
        starts.Remove(&c, key);
    } else if (inStartPass && c.wokeInStartPass != startPass) {
        starts.Restore(&c, key);
    } else {
        starts.Add(&c, key);
    }
}

void Scene::Activate(Component& c) {
    Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Scene::Deactivate(Component& c) {
    // Stopped before the hook runs, so a routine that OnDisable itself starts is not hit by this
    // call.
    scheduler.StopHost(c);
    Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Scene::Unregister(Component& c) {
    // Must come out the same as the key used when the component was added, so executionOrder and
    // sequence may not change while it is listed.
    const uint64_t key = CallbackList::Key(c.componentType->executionOrder, c.sequence);
    if (c.startListed) {
        c.startListed = false;
        starts.Remove(&c, key);
    }
    // The callbacks mask is not consulted, so Remove is also called for lists the component never
    // entered.
    updates.Remove(&c, key);
    lateUpdates.Remove(&c, key);
    fixedUpdates.Remove(&c, key);
    scheduler.StopHost(c);
}

void Scene::SetObjectActive(GameObject& object, bool value) {
    if (object.selfActive == value) {
        return;
    }
    object.selfActive = value;
    const Transform* parent = object.xform.parent();
    const bool parentActive = parent == nullptr || parent->gameObject().hierarchyActive;
    // selfActive is the object's own switch, while hierarchyActive also needs the parent to be
    // active. Switching an object on below an inactive parent therefore changes only selfActive.
    Propagate(object, parentActive && value);
}

// Reads the parent as it is now, so the new link must be in place before the call; wasActive
// carries the state from before the change.
void Scene::OnHierarchyChanged(GameObject& object, bool wasActive) {
    const Transform* parent = object.xform.parent();
    const bool nowActive = object.selfActive && (parent == nullptr || parent->gameObject().hierarchyActive);
    if (nowActive != wasActive) {
        Propagate(object, nowActive);
    }
}

// Applies the new state to the object, then its components, then its children. Hooks run in
// between, so self guards the object and the components and children are held as Ref. If a hook
// flips the object back, the remaining components are skipped, because the nested call has already
// dealt with the object's newer state.
void Scene::Propagate(GameObject& object, bool nowActive) {
    Ref<GameObject> self(&object);
    if (object.hierarchyActive != nowActive) {
        object.hierarchyActive = nowActive;
        // Within a batch, or in a scene that is not live, only the flags and the start list are
        // brought up to date.
        if (isLive && batchDepth == 0) {
            std::vector<Ref<Component>> comps;
            for (auto& c : object.comps) {
                comps.emplace_back(c.get());
            }
            for (auto& ref : comps) {
                Component* c = ref.Get();
                if (c == nullptr || !self || object.hierarchyActive != nowActive) {
                    continue;
                }
                if (nowActive) {
                    if (!c->awoken) {
                        Wake(*c);
                    }
                    // Wake may have destroyed the component, so ref is tested before c is touched
                    // again.
                    if (ref && c->isEnabled && object.hierarchyActive) {
                        Activate(*c);
                    }
                } else if (c->awoken && c->isEnabled) {
                    Deactivate(*c);
                }
            }
        }
        if (self) {
            for (auto& c : object.comps) {
                ListForStart(*c);
            }
        }
    }
    if (!self) {
        return;
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : object.xform.children()) {
        kids.emplace_back(&t->gameObject());
    }
    for (auto& k : kids) {
        if (GameObject* child = k.Get(); child != nullptr && self) {
            // Uses the object's present state instead of nowActive, since a hook may have changed
            // it by now.
            Propagate(*child, object.hierarchyActive && child->selfActive);
        }
    }
}

void Scene::SetComponentEnabled(Component& c, bool value) {
    if (c.isEnabled == value) {
        return;
    }
    c.isEnabled = value;
    ListForStart(c);
    // isEnabled is already stored at this point, so a later Propagate or EndBatch acts on the new
    // value even though no hook runs here.
    if (!isLive || !c.gameObject().hierarchyActive || batchDepth > 0) {
        return;
    }
    if (value) {
        if (!c.awoken) {
            Wake(c);
        }
        Activate(c);
    } else if (c.awoken) {
        Deactivate(c);
    }
}

void Scene::RunStarts() {
    ++startPass;
    inStartPass = true;
    starts.Run([this](Component& c) {
        if (!c.isActiveAndEnabled()) {
            return;
        }
        // Set before the hook runs, and also for types without a Start callback, because Runnable
        // requires it. ListForStart then drops the entry, and nothing done inside Start can list
        // it again.
        c.started = true;
        ListForStart(c);
        if ((c.componentType->callbacks & CbStart) != 0) {
            Guard(c, "Start", [&c] { c.Start(); });
        }
    });
    inStartPass = false;
}

// The per-frame test, inlined: it runs for every component every pass.
bool Scene::Runnable(const Component& c) {
    // Requiring started keeps the per-frame callbacks back until RunStarts has handled the
    // component.
    return c.started && c.isEnabled && !c.destroyed && c.owner->hierarchyActive;
}

void Scene::RunFixedUpdate() {
    fixedUpdates.Run([](Component& c) {
        if (Runnable(c)) {
            Guard(c, "FixedUpdate", [&c] { c.FixedUpdate(); });
        }
    });
}

void Scene::RunUpdate() {
    updates.Run([](Component& c) {
        if (Runnable(c)) {
            Guard(c, "Update", [&c] { c.Update(); });
        }
    });
}

void Scene::RunLateUpdate() {
    lateUpdates.Run([](Component& c) {
        if (Runnable(c)) {
            Guard(c, "LateUpdate", [&c] { c.LateUpdate(); });
        }
    });
}

void Scene::BroadcastQuit() {
    ForEachObject([](GameObject& o) {
        for (auto& c : o.comps) {
            // Disabled and inactive components are told as well, provided they were woken at some
            // time.
            if (c->awoken) {
                Guard(*c, "OnApplicationQuit", [&c] { c->OnApplicationQuit(); });
            }
        }
    });
}

void Scene::Destroy(GameObject& object) {
    // The object lives on until FlushDestroyed. Queuing it twice does no harm, as the second
    // handle reads as gone once the first has been dealt with.
    pendingDestroy.emplace_back(&object);
}

void Scene::FlushDestroyed() {
    // Hooks run by DestroyImmediate may queue further objects, so this repeats until a round adds
    // none.
    while (!pendingDestroy.empty()) {
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& ref : batch) {
            if (GameObject* o = ref.Get()) {
                DestroyImmediate(*o);
            }
        }
    }
}

// The callback lists sweep out what a subtree's end removed once, at the end.
class Scene::RemovalHold {
public:
    explicit RemovalHold(Scene& s) : scene(s) {
        for (CallbackList* list : {&scene.starts, &scene.updates, &scene.lateUpdates, &scene.fixedUpdates}) {
            list->HoldRemovals();
        }
    }
    ~RemovalHold() {
        for (CallbackList* list : {&scene.starts, &scene.updates, &scene.lateUpdates, &scene.fixedUpdates}) {
            list->ReleaseRemovals();
        }
    }
    RemovalHold(const RemovalHold&) = delete;
    RemovalHold& operator=(const RemovalHold&) = delete;

private:
    Scene& scene;
};

void Scene::DestroyImmediate(GameObject& object) {
    if (!object.Alive()) {
        return;
    }
    const RemovalHold hold(*this);
    Ref<GameObject> root(&object);
    if (isLive) {
        std::vector<Ref<GameObject>> subtree;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            subtree.emplace_back(&o);
            for (Transform* t : o.xform.children()) {
                collect(t->gameObject());
            }
        };
        collect(object);
        for (auto& ref : subtree) {
            GameObject* o = ref.Get();
            if (o == nullptr || !o->hierarchyActive) {
                continue;
            }
            for (auto& c : o->comps) {
                if (c->awoken && c->isEnabled && !c->destroyed) {
                    Deactivate(*c);
                }
            }
        }
        for (auto& ref : subtree) {
            GameObject* o = ref.Get();
            if (o == nullptr) {
                continue;
            }
            for (size_t i = 0; i < o->comps.size(); ++i) {
                Component& c = *o->comps[i];
                if (c.awoken && !c.destroyed) {
                    c.destroyed = true;
                    Guard(c, "OnDestroy", [&c] { c.OnDestroy(); });
                }
            }
        }
        if (!root) {
            return; // a callback destroyed it already
        }
    }
    if (object.registeredBelow > 0) {
        for (Transform* t = object.xform.parentPtr; t != nullptr; t = t->parentPtr) {
            t->owner->registeredBelow -= object.registeredBelow;
        }
    }
    auto& siblings = object.xform.SiblingList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.xform), siblings.end());
    object.xform.parentPtr = nullptr;
    FreeTree(object);
}

// Frees children before their parent and calls no component hooks itself. EndLife comes before the
// memory is released, so that Ref handles turn empty instead of pointing at a dead object.
void Scene::FreeTree(GameObject& object) {
    for (Transform* child : std::vector<Transform*>(object.xform.children())) {
        FreeTree(child->gameObject());
    }
    for (auto& c : object.comps) {
        c->destroyed = true;
        if (c->awoken) {
            Unregister(*c);
        }
        if (c->componentType->registry >= 0) {
            Unregistered(*c);
        }
        c->EndLife();
    }
    if (object.moveQueued) {
        std::erase(moved, &object);
    }
    object.EndLife();
    const size_t index = object.storeIndex;
    // Fills the gap with the last object instead of shifting the rest. Freeing index 2 of 6 moves
    // the object at 5 to 2 and corrects its storeIndex, so the order of objects carries no
    // meaning.
    if (index != objects.size() - 1) {
        std::swap(objects[index], objects.back());
        objects[index]->storeIndex = index;
    }
    objects.pop_back();
}

void Scene::Clear(bool keepPersistent) {
    // Loops over a copy, because destroying a root takes it out of its sibling list.
    for (Transform* root : std::vector<Transform*>(roots)) {
        if (!keepPersistent || !root->gameObject().dontDestroyOnLoad) {
            DestroyImmediate(root->gameObject());
        }
    }
    pendingDestroy.clear();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk cannot be left early, so the null test is what keeps the first match in
        // hierarchy order.
        if (found == nullptr && o.hierarchyActive && o.tag == tag) {
            found = &o;
        }
    });
    return found;
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    // For Hud/Score the root name is Hud and Score is looked up below it. Without a slash, npos
    // makes substr return the whole path.
    const std::string_view rootName = path.substr(0, slash);
    // Roots may share a name, so when the rest of the path is not found under one, the next is
    // tried. The active state is not tested here, unlike in the tag searches.
    for (Transform* root : roots) {
        if (root->gameObject().name == rootName) {
            if (slash == std::string_view::npos) {
                return &root->gameObject();
            }
            if (Transform* t = root->Find(path.substr(slash + 1))) {
                return &t->gameObject();
            }
        }
    }
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& f) const {
    std::function<void(Transform&)> visit = [&](Transform& t) {
        f(t.gameObject());
        for (Transform* child : t.children()) {
            visit(*child);
        }
    };
    // Parents are visited before their children. The roots are copied, so one that f creates is
    // not visited in this walk.
    for (Transform* root : std::vector<Transform*>(roots)) {
        visit(*root);
    }
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

GameObject& Scene::InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                                 const Quat* rotation) {
    CloneMap map;
    // The batch holds back Awake and OnEnable until the copy has its fields, parent and placement.
    BeginBatch();
    GameObject& copy = CloneTree(original, nullptr, map);
    // A second walk, because a copied field may refer to an object anywhere in the tree and map is
    // complete only once CloneTree has returned.
    CopyFields(original, map);
    if (parent != nullptr) {
        copy.xform.SetParent(parent, false);
    }
    if (position != nullptr) {
        // rotation is read whenever position is given, so callers pass both or neither.
        copy.xform.SetPosition(*position);
        copy.xform.SetRotation(*rotation);
    }
    EndBatch();
    return copy;
}

GameObject& Scene::CloneTree(const GameObject& source, Transform* parent, CloneMap& map) {
    GameObject& copy = CreateObject(source.name, parent);
    map[&source] = &copy;
    copy.tag = source.tag;
    copy.objectLayer = source.objectLayer;
    copy.xform.localPos = source.xform.localPos;
    copy.xform.localRot = source.xform.localRot;
    copy.xform.localScl = source.xform.localScl;
    copy.xform.Changed();
    copy.selfActive = source.selfActive;
    const bool parentActive = parent == nullptr || parent->gameObject().hierarchyActive;
    copy.hierarchyActive = parentActive && copy.selfActive;
    for (const auto& c : source.comps) {
        ComponentType& type = *c->componentType;
        if (!type.create) {
            Log::Error("Cannot instantiate component " + type.name + " of '" + source.name + "'");
            continue;
        }
        auto made = type.create();
        made->isEnabled = c->isEnabled;
        Attach(copy, std::move(made), type);
    }
    for (const Transform* child : source.xform.children()) {
        CloneTree(child->gameObject(), &copy.xform, map);
    }
    return copy;
}

void Scene::CopyFields(const GameObject& source, CloneMap& map) {
    // at throws when the source object has no entry, so CloneTree must have run over the same tree
    // first.
    GameObject& copy = *map.at(&source);
    for (size_t i = 0; i < source.comps.size() && i < copy.comps.size(); ++i) {
        const Component& from = *source.comps[i];
        // A type without a field table keeps the values that create gave the new component.
        if (from.componentType->fields != nullptr) {
            for (const FieldInfo& f : *from.componentType->fields) {
                f.copy(*copy.comps[i], from, map);
            }
        }
    }
    for (const Transform* child : source.xform.children()) {
        CopyFields(child->gameObject(), map);
    }
}

} // namespace engine
