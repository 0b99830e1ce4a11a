#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxQueries.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"

#include <algorithm>
#include <array>
#include <bit>
#include <btBulletCollisionCommon.h>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Bullet never builds broadphase pairs for us: events and queries ask the
// tree directly, so pairs between static colliders cost nothing.
constexpr int kGroup = 1;
constexpr int kNoPairs = 0;
constexpr float kContactTolerance = 0.01f;

// Bullet wants the length of the cylindrical part, not the end-to-end height: radius 0.5 and
// height 2 leave a cylinder of 1. When the height is no more than twice the radius, the result is
// a sphere, so the radius wins over the height.
std::unique_ptr<btConvexShape> MakeCapsule(float radius, float height, int axis) {
    const float r = std::max(radius, 1e-3f);
    const float cylinder = std::max(0.0f, height - 2 * r);
    if (cylinder <= 0) {
        return std::make_unique<btSphereShape>(r);
    }
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

} // namespace

struct Proxy {
    Collider* collider = nullptr;
    uint64_t id = 0;
    bool body = false;
    bool controller = false;
    bool inWorld = false;
    bool hasShape = false;
    bool placed = false;
    // Since the last pair pass: moved, reshaped or new. Pairs of two
    // unchanged colliders keep the answer they had.
    bool changed = false;
    bool pairedAsBody = false;
    bool pairedAsTrigger = false;
    float pairedTolerance = 0;
    bool looking = false; // taken up by the pair pass running
    int layer = 0;        // as last counted in the layer versions
    uint64_t changes = 0; // moves and reshapes so far
    ShapeDesc desc;
    Vec3 position{0};
    Quat rotation = math::Identity;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    // The triangle shape reads its vertices from here without owning them, so both are kept
    // together.
    std::unique_ptr<btTriangleMesh> mesh;
};

namespace {

Proxy* ProxyOf(const btCollisionObject* o) {
    return o != nullptr ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

// A box proxy as placed in the collision world.
BoxPlacement PlacementOf(const Proxy& p) {
    const auto& box = static_cast<const btBoxShape&>(*p.shape);
    return {p.position, p.rotation, FromBt(box.getHalfExtentsWithMargin()), box.getMargin()};
}

// Gathers what the tree finds by bounding box alone. Layers, triggers and exact contact are left
// for the callers to test.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<Proxy*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (Proxy* p = ProxyOf(o); p != nullptr && p->inWorld) {
            found.push_back(p);
        }
        return true;
    }
};

// Deepest signed distance between two objects, up to a threshold.
struct DistanceProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    bool any = false;
    // Meaningful once any is true; negative values are penetration depth.
    float deepest = 0;
    Vec3 push{0}; // sum of push-outs for self
    explicit DistanceProbe(float threshold) { m_closestDistanceThreshold = threshold; }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (!any || d < deepest) {
            deepest = d;
        }
        any = true;
        if (d < 0) {
            // The normal on B points towards A.
            const Vec3 n = FromBt(cp.m_normalWorldOnB);
            // Bullet may hand over the two objects in either order, so the normal is flipped when
            // self is the second one.
            const Vec3 out = a->getCollisionObject() == self ? n : -n;
            const Vec3 candidate = out * -d;
            // Keeps the longest push instead of adding them up, as several contact points on one
            // face would count the same depth repeatedly: depths 0.2 and 0.3 give 0.3.
            if (glm::dot(candidate, candidate) > glm::dot(push, push)) {
                push = candidate;
            }
        }
        return 0;
    }
};

} // namespace

namespace {
// Bullet's default pools (4096 manifolds and algorithms) are cleared at
// start-up; queries and pair tests need a few, and a full pool falls back to
// the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}
} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<Proxy>> slots;
    std::vector<int> freeSlots;
    std::unordered_map<uint64_t, Proxy*> byId;
    // What a sync must look at: colliders not placed yet and those of objects that moved.
    std::vector<Proxy*> fresh;
    std::unordered_map<const GameObject*, std::vector<Proxy*>> byObject;
    std::vector<Proxy*> controllers;
    std::vector<Proxy*> changedList;
    std::vector<Proxy*> recheck; // made or unmade bodies since the last pair pass
    std::vector<Proxy*> seen;    // by the pair pass running

    void SetBody(Proxy& p, bool body) {
        if (p.body != body) {
            p.body = body;
            recheck.push_back(&p);
        }
    }

    void MarkChanged(Proxy& p) {
        ++p.changes;
        NoteLayerChange(p);
        if (!p.changed) {
            p.changed = true;
            changedList.push_back(&p);
        }
    }
    std::array<uint64_t, 32> layerChanges{};
    // Counts a change on the layer the proxy was on and on the one it is on now.
    void NoteLayerChange(Proxy& p) {
        ++layerChanges[static_cast<size_t>(p.layer) & 31];
        p.layer = p.collider->layer();
        ++layerChanges[static_cast<size_t>(p.layer) & 31];
    }
    uint64_t nextId = 1;
    float widestSkin = 0; // of all controllers, found while syncing

    struct Pair {
        uint64_t a, b; // a < b
        // Part of the comparison, so switching isTrigger during an overlap ends one pair and
        // starts another: (3, 7, false) becoming (3, 7, true) gives a collision exit and a trigger
        // enter.
        bool trigger;
        auto operator<=>(const Pair&) const = default;
    };
    std::vector<Pair> pairs; // sorted

    void BuildShape(Proxy& p, const ShapeDesc& d) {
        // The object has to leave the world before its shape is freed, because Bullet would still
        // point at the old one.
        if (p.inWorld) {
            world.removeCollisionObject(&p.object);
            p.inWorld = false;
        }
        p.shape.reset();
        p.mesh.reset();
        p.desc = d;
        p.hasShape = true;
        switch (d.kind) {
        case ShapeKind::Box: {
            // Bullet takes half extents; the floor keeps a flat box, say height 0, from becoming
            // degenerate.
            const Vec3 half = glm::max(d.size * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin shrinks with thin boxes so it can't swallow them: a half thickness of
            // 0.05 gets 0.0125, while 0.5 gets the cap of 0.04.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
            p.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere:
            p.shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-4f));
            break;
        case ShapeKind::Capsule:
            p.shape = MakeCapsule(d.radius, d.height, d.axis);
            break;
        case ShapeKind::Mesh: {
            const auto* verts = p.collider->MeshVertices();
            const auto* tris = p.collider->MeshTriangles();
            if (verts == nullptr || tris == nullptr) {
                // Leaves the proxy without a shape and out of the world. With desc already stored,
                // no new attempt is made until the description changes.
                break;
            }
            auto mesh = std::make_unique<btTriangleMesh>();
            const int n = static_cast<int>(verts->size());
            // One or two leftover indices at the end are ignored, and a triangle with an index out
            // of range is skipped without dropping the rest.
            for (size_t i = 0; i + 2 < tris->size(); i += 3) {
                const int i0 = (*tris)[i], i1 = (*tris)[i + 1], i2 = (*tris)[i + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
                    continue;
                }
                // Scale is baked into the vertices with its sign, so a mirrored object gets a
                // mirrored mesh.
                mesh->addTriangle(ToBt((*verts)[i0] * d.size), ToBt((*verts)[i1] * d.size),
                                  ToBt((*verts)[i2] * d.size));
            }
            if (mesh->getNumTriangles() == 0) {
                break;
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            shape->setMargin(0);
            p.mesh = std::move(mesh);
            p.shape = std::move(shape);
            break;
        }
        }
        if (p.shape) {
            p.object.setCollisionShape(p.shape.get());
            world.addCollisionObject(&p.object, kGroup, kNoPairs);
            p.inWorld = true;
            p.placed = false;
        }
    }

    void SyncOne(Proxy& p) {
        Collider& c = *p.collider;
        const Transform& t = c.transform();
        const ShapeDesc d = c.Describe(t.lossyScale());
        if (!p.hasShape || !(d == p.desc)) {
            BuildShape(p, d);
            MarkChanged(p);
        }
        if (p.layer != c.layer()) {
            NoteLayerChange(p);
        }
        if (!p.inWorld) {
            return;
        }
        const Vec3 pos = c.worldCenter();
        const Quat rot = p.controller ? math::Identity : t.rotation();
        if (p.placed && pos == p.position && rot == p.rotation) {
            return;
        }
        p.position = pos;
        p.rotation = rot;
        p.placed = true;
        MarkChanged(p);
        p.object.setWorldTransform(btTransform(ToBt(rot), ToBt(pos)));
        world.updateSingleAabb(&p.object);
    }

    std::vector<Proxy*> Candidates(const btVector3& lo, const btVector3& hi) {
        CandidateCollector collect;
        broadphase.aabbTest(lo, hi, collect);
        // Tree order depends on history; id order is the order colliders came to life.
        std::sort(collect.found.begin(), collect.found.end(),
                  [](const Proxy* x, const Proxy* y) { return x->id < y->id; });
        return std::move(collect.found);
    }

    std::vector<Proxy*> Candidates(const Proxy& p) {
        btVector3 lo, hi;
        p.shape->getAabb(p.object.getWorldTransform(), lo, hi);
        // The partner's tolerance isn't known yet, so the widest skin stands in for it. A plain
        // box with a 0.08 skin about reaches 0.01 + 0 + 0.08 = 0.09, the same gap Touching
        // accepts; less padding would lose such pairs.
        const float reach = kContactTolerance + Tolerance(p) + widestSkin;
        const btVector3 pad(reach, reach, reach);
        return Candidates(lo - pad, hi + pad);
    }

    static float Tolerance(const Proxy& p) {
        return p.controller ? static_cast<CharacterController*>(p.collider)->skinWidth : 0.0f;
    }

    bool Touching(Proxy& a, Proxy& b, bool trigger) {
        // Triggers need a true overlap; solid contact allows a small gap
        // (a controller keeps its skin width away from what it stands on).
        const float threshold = trigger ? 0.0f : kContactTolerance + Tolerance(a) + Tolerance(b);
        DistanceProbe probe(threshold);
        world.contactPairTest(&a.object, &b.object, probe);
        // Both tests are strict. A trigger that is merely flush at distance 0 does not count,
        // while a box 0.05 from a controller with skin 0.08 does, as the threshold is 0.09.
        return probe.any && (trigger ? probe.deepest < 0 : probe.deepest < threshold);
    }

    // Whether the pair test of p may give another answer than last pass.
    static bool Unsettled(const Proxy& p) {
        return p.changed || p.pairedAsBody != p.body || p.pairedAsTrigger != p.collider->isTrigger ||
               p.pairedTolerance != Tolerance(p);
    }

    // The pairs touching now. A pair of two colliders unchanged since the
    // last pass keeps its answer; only the colliders that changed are
    // looked at, each with everything near it, so a still world costs
    // nothing however many bodies lie in it.
    std::vector<Pair> CurrentPairs() {
        std::vector<Pair> out;
        const std::vector<Proxy*> fresh = KeepSettledPairs(out);
        TestAround(fresh, out);
        for (Proxy* u : fresh) {
            u->looking = false;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Keeps the last pass's pairs of two settled colliders in `out`; returns
    // the colliders to look at again (marked as looking).
    std::vector<Proxy*> KeepSettledPairs(std::vector<Pair>& out) {
        std::vector<Proxy*> fresh;
        const auto look = [&](Proxy* p) {
            if (p->inWorld && !p->looking && Unsettled(*p)) {
                p->looking = true;
                fresh.push_back(p);
            }
        };
        for (Proxy* p : changedList) {
            look(p);
        }
        for (Proxy* p : recheck) {
            look(p);
        }
        recheck.clear();
        for (const Pair& pair : pairs) {
            Proxy* a = byId.at(pair.a);
            Proxy* b = byId.at(pair.b);
            if (!a->inWorld || !b->inWorld) {
                continue;
            }
            if (!Unsettled(*a) && !Unsettled(*b)) {
                out.push_back(pair);
            } else {
                look(a);
                look(b);
            }
        }
        return fresh;
    }

    // Tests each fresh collider against everything near it.
    void TestAround(const std::vector<Proxy*>& fresh, std::vector<Pair>& out) {
        // Every query reaches as far as any body's would, so a pair of two
        // changed colliders is found from both sides: it is tested once.
        const float reach = kContactTolerance + 2 * widestSkin;
        const btVector3 pad(reach, reach, reach);
        std::vector<Pair> tested;
        for (Proxy* u : fresh) {
            seen.push_back(u);
            btVector3 lo, hi;
            u->shape->getAabb(u->object.getWorldTransform(), lo, hi);
            for (Proxy* v : Candidates(lo - pad, hi + pad)) {
                if (v == u || &v->collider->gameObject() == &u->collider->gameObject() ||
                    !(u->body || v->body)) {
                    continue;
                }
                // Tested from the body's side; of two bodies, from the first made.
                Proxy* p = u->body && (!v->body || u->id < v->id) ? u : v;
                Proxy* q = p == u ? v : u;
                const Pair pair{std::min(p->id, q->id), std::max(p->id, q->id),
                                p->collider->isTrigger || q->collider->isTrigger};
                if (v->looking) {
                    if (std::find(tested.begin(), tested.end(), pair) != tested.end()) {
                        continue;
                    }
                    tested.push_back(pair);
                }
                seen.push_back(v);
                if (Touching(*p, *q, pair.trigger)) {
                    out.push_back(pair);
                }
            }
        }
    }

    // After a pair pass the colliders it looked at count as settled in their
    // current state; the others were too far from every body to matter.
    void Settle() {
        for (Proxy* p : seen) {
            p->pairedAsBody = p->body;
            p->pairedAsTrigger = p->collider->isTrigger;
            p->pairedTolerance = Tolerance(*p);
        }
        seen.clear();
        for (Proxy* p : changedList) {
            p->changed = false;
        }
        changedList.clear();
    }

    // Null once the collider has been removed, which lets Deliver hold ids across callbacks
    // instead of pointers.
    Collider* Live(uint64_t id) const {
        auto it = byId.find(id);
        return it != byId.end() ? it->second->collider : nullptr;
    }

    // Tells every component on both objects about the pair, the lower id's object first. A
    // callback may remove either collider, so both are looked up again for the second side.
    void Deliver(const Pair& pair, bool enter) {
        for (int side = 0; side < 2; ++side) {
            const uint64_t selfId = side == 0 ? pair.a : pair.b;
            const uint64_t otherId = side == 0 ? pair.b : pair.a;
            Collider* self = Live(selfId);
            if (self == nullptr || Live(otherId) == nullptr) {
                return;
            }
            // A copy of the component list, because callbacks can change the object's own list
            // during the loop.
            std::vector<Ref<Component>> targets;
            for (const auto& comp : self->gameObject().components()) {
                targets.emplace_back(comp.get());
            }
            const char* name = pair.trigger ? (enter ? "OnTriggerEnter" : "OnTriggerExit")
                                            : (enter ? "OnCollisionEnter" : "OnCollisionExit");
            for (auto& ref : targets) {
                Component* comp = ref.Get();
                // Looked up again for each component, as the previous callback may have removed
                // the other collider.
                Collider* other = Live(otherId);
                if (comp == nullptr || other == nullptr) {
                    continue;
                }
                Scene::Guard(*comp, name, [&] {
                    if (pair.trigger) {
                        enter ? comp->OnTriggerEnter(*other) : comp->OnTriggerExit(*other);
                    } else {
                        enter ? comp->OnCollisionEnter(*other) : comp->OnCollisionExit(*other);
                    }
                });
            }
        }
    }
};

PhysicsWorld::PhysicsWorld(World& w) : Service(w), impl(std::make_unique<Impl>()) {}

// Objects leave the Bullet world here because the proxies are destroyed before it, and its
// destructor would otherwise visit freed objects. Clearing the back pointers keeps colliders that
// outlive this service from calling Remove on it.
PhysicsWorld::~PhysicsWorld() {
    for (auto& slot : impl->slots) {
        if (slot) {
            if (slot->inWorld) {
                impl->world.removeCollisionObject(&slot->object);
            }
            slot->collider->physics = nullptr;
            slot->collider->slot = -1;
        }
    }
}

// Counts registered colliders, including those that have no shape yet.
size_t PhysicsWorld::colliderCount() const {
    return impl->byId.size();
}

// Registers a collider without reading its transform or building its shape; it waits in fresh
// until the next Sync, and queries can't find it before then.
void PhysicsWorld::Add(Collider& c) {
    auto p = std::make_unique<Proxy>();
    p->collider = &c;
    p->id = impl->nextId++;
    p->controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    impl->SetBody(*p, p->controller || c.gameObject().GetComponent<KinematicBody>() != nullptr);
    p->object.setUserPointer(p.get());
    p->object.setCollisionFlags(c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    int slot;
    if (!impl->freeSlots.empty()) {
        slot = impl->freeSlots.back();
        impl->freeSlots.pop_back();
    } else {
        slot = static_cast<int>(impl->slots.size());
        impl->slots.emplace_back();
    }
    impl->byId[p->id] = p.get();
    impl->fresh.push_back(p.get());
    auto& onObject = impl->byObject[&c.gameObject()];
    // The first collider on an object switches move tracking on, and Remove switches it off with
    // the last one.
    if (onObject.empty()) {
        c.gameObject().scene()->WatchMoves(c.gameObject(), true);
    }
    onObject.push_back(p.get());
    if (p->controller) {
        impl->controllers.push_back(p.get());
    }
    impl->slots[slot] = std::move(p);
    c.physics = this;
    c.slot = slot;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.physics != this || c.slot < 0) {
        return;
    }
    auto& p = impl->slots[c.slot];
    const uint64_t id = p->id;
    impl->NoteLayerChange(*p);
    // Overlaps end without a leave event.
    std::erase_if(impl->pairs, [id](const Impl::Pair& pair) { return pair.a == id || pair.b == id; });
    if (p->inWorld) {
        impl->world.removeCollisionObject(&p->object);
    }
    impl->byId.erase(id);
    std::erase(impl->fresh, p.get());
    std::erase(impl->controllers, p.get());
    std::erase(impl->recheck, p.get());
    std::erase(impl->changedList, p.get());
    if (auto it = impl->byObject.find(&c.gameObject()); it != impl->byObject.end()) {
        std::erase(it->second, p.get());
        if (it->second.empty()) {
            impl->byObject.erase(it);
            c.gameObject().scene()->WatchMoves(c.gameObject(), false);
        }
    }
    p.reset();
    impl->freeSlots.push_back(c.slot);
    c.physics = nullptr;
    c.slot = -1;
}

// Works out anew whether the object's colliders count as bodies, from its active KinematicBody
// components other than leaving. Controllers remain bodies either way.
void PhysicsWorld::RefreshBodies(GameObject& object, const Component* leaving) {
    bool body = false;
    for (auto* kb : object.GetComponents<KinematicBody>()) {
        body = body || (kb != leaving && kb->isActiveAndEnabled());
    }
    for (Collider* c : object.GetComponents<Collider>()) {
        if (c->physics == this && c->slot >= 0) {
            Proxy& p = *impl->slots[c->slot];
            impl->SetBody(p, p.controller || body);
        }
    }
}

// Updates proxies of moved objects first, then the newly added ones. A proxy found in both groups
// costs little, as its second SyncOne sees no difference and returns.
void PhysicsWorld::Sync() {
    world.scene().TakeMoved([this](GameObject& o) {
        if (auto it = impl->byObject.find(&o); it != impl->byObject.end()) {
            for (Proxy* p : it->second) {
                impl->SyncOne(*p);
            }
        }
    });
    // Syncing builds no objects and frees none, so the list holds still.
    for (Proxy* p : impl->fresh) {
        impl->SyncOne(*p);
    }
    impl->fresh.clear();
    // Recomputed from zero so it can shrink when a controller leaves or its skin is reduced.
    // Candidates uses it for padding.
    impl->widestSkin = 0;
    for (const Proxy* p : impl->controllers) {
        impl->widestSkin = std::max(impl->widestSkin, Impl::Tolerance(*p));
    }
}

void PhysicsWorld::FixedStep() {
    Sync();
    std::vector<Impl::Pair> now = impl->CurrentPairs();
    // Runs before any callback: a query inside one may sync and mark colliders changed, and
    // settling later would wipe those marks. It also empties seen, whose raw pointers could dangle
    // after a removal.
    impl->Settle();
    std::vector<Impl::Pair> gone, began;
    // With old pairs {(1,4), (2,3)} and new ones {(2,3), (2,5)}, gone is (1,4) and began is (2,5);
    // the pair in both raises no event.
    std::set_difference(impl->pairs.begin(), impl->pairs.end(), now.begin(), now.end(),
                        std::back_inserter(gone));
    std::set_difference(now.begin(), now.end(), impl->pairs.begin(), impl->pairs.end(),
                        std::back_inserter(began));
    // Stored before events go out so that Remove, called from a callback, edits the current list.
    impl->pairs = std::move(now);
    // Callbacks may switch colliders off; Remove then drops their pairs
    // and Deliver skips anything no longer alive.
    for (const auto& pair : gone) {
        impl->Deliver(pair, false);
    }
    for (const auto& pair : began) {
        // An earlier callback may have removed one of the colliders and with it this pair, in
        // which case no enter event is due.
        if (std::binary_search(impl->pairs.begin(), impl->pairs.end(), pair)) {
            impl->Deliver(pair, true);
        }
    }
}

// Forgets the overlaps without sending exit events.
void PhysicsWorld::SceneUnloading() {
    impl->pairs.clear();
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity,
                                uint32_t layerMask, bool hitTriggers) {
    if (buffer == nullptr || capacity <= 0 || radius < 0) {
        return 0;
    }
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probeObject;
    probeObject.setCollisionShape(&sphere);
    probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const btVector3 r(radius, radius, radius);
    int count = 0;
    for (Proxy* p : impl->Candidates(ToBt(center) - r, ToBt(center) + r)) {
        if (count == capacity) {
            break;
        }
        if (!LayerMask::Contains(layerMask, p->collider->layer()) ||
            (!hitTriggers && p->collider->isTrigger)) {
            continue;
        }
        // Boxes (the trees and stones) are answered in closed form where that is sure.
        const Answer quick = p->desc.kind == ShapeKind::Box
                                 ? SphereTouchesBox(center, sphere.getRadius(), PlacementOf(*p))
                                 : Answer::Unsure;
        if (quick == Answer::Unsure) {
            DistanceProbe probe(0);
            impl->world.contactPairTest(&probeObject, &p->object, probe);
            if (probe.any && probe.deepest <= 0) {
                buffer[count++] = p->collider;
            }
        } else if (quick == Answer::Yes) {
            buffer[count++] = p->collider;
        }
    }
    return count;
}

void PhysicsWorld::SolidFingerprint(const Vec3& lo, const Vec3& hi, const GameObject& self,
                                    std::vector<uint64_t>& out) {
    out.clear();
    for (const Proxy* p : impl->Candidates(ToBt(lo), ToBt(hi))) {
        if (!p->collider->isTrigger && &p->collider->gameObject() != &self) {
            out.push_back(p->id);
            out.push_back(p->changes);
        }
    }
}

uint64_t PhysicsWorld::LayerVersion(uint32_t layerMask) {
    Sync();
    uint64_t version = 0;
    for (uint32_t rest = layerMask; rest != 0; rest &= rest - 1) {
        version += impl->layerChanges[static_cast<size_t>(std::countr_zero(rest))];
    }
    return version;
}

namespace {
// Keeps the nearest hit, but rejects colliders by layer and trigger setting beforehand, so an
// excluded one can't hide what lies behind it.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool triggers;
    RayFilter(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Proxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p != nullptr && p->inWorld && LayerMask::Contains(mask, p->collider->layer()) &&
               (triggers || !p->collider->isTrigger);
    }
};

// Farther than this from all the sweep passes through, a box cannot be met:
// Bullet's sweep stops within a thousandth of a surface.
constexpr float kSweepClear = 0.05f;

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    const GameObject* self;
    btVector3 motion;
    Vec3 lo, hi; // what the swept shape passes through
    SweepFilter(const btVector3& from, const btVector3& to, const GameObject* s, const Vec3& half)
        : ClosestConvexResultCallback(from, to), self(s), motion(to - from),
          lo(glm::min(FromBt(from), FromBt(to)) - half), hi(glm::max(FromBt(from), FromBt(to)) + half) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Proxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (p == nullptr || !p->inWorld || p->collider->isTrigger || &p->collider->gameObject() == self) {
            return false;
        }
        // A box well clear of the sweep is not asked about (the ground under a step, most walls).
        return p->desc.kind != ShapeKind::Box || !BoxClearOf(lo, hi, PlacementOf(*p), kSweepClear);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from or along do not stop us.
        if (n.dot(motion) >= -1e-6f * motion.length()) {
            return 1;
        }
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that NaN is refused too; hit stays untouched on failure.
    if (len < 1e-8f || !(maxDistance > 0)) {
        return false;
    }
    Sync();
    // Gives an infinite maxDistance a finite end point for the ray.
    const float dist = std::min(maxDistance, 1e6f);
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    RayFilter cb(from, to, layerMask, hitTriggers);
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return false;
    }
    hit.collider = ProxyOf(cb.m_collisionObject)->collider;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    // The fraction refers to the capped length: 0.25 of a 40 unit ray is a distance of 10.
    hit.distance = cb.m_closestHitFraction * dist;
    return true;
}

bool PhysicsWorld::SweepCapsule(const CharacterController& self, const Vec3& from, const Vec3& to,
                                float inflate, SweepHit& hit) {
    if (glm::length(to - from) < 1e-7f) {
        return false;
    }
    const ShapeDesc d = self.Describe(self.transform().lossyScale());
    auto shape = MakeCapsule(d.radius + inflate, d.height + 2 * inflate, 1);
    const btVector3 a = ToBt(from), b = ToBt(to);
    const float r = d.radius + inflate;
    SweepFilter cb(a, b, &self.gameObject(), Vec3(r, std::max(0.5f * d.height + inflate, r), r));
    impl->world.convexSweepTest(shape.get(), btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb, 0);
    if (!cb.hasHit()) {
        return false;
    }
    hit.collider = ProxyOf(cb.m_hitCollisionObject)->collider;
    hit.fraction = cb.m_closestHitFraction;
    hit.point = FromBt(cb.m_hitPointWorld);
    const Vec3 n = FromBt(cb.m_hitNormalWorld);
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0);
    return true;
}

// Returns the offset that moves the capsule out of solid colliders, using its real size without
// the skin. Each round applies the deepest push and tests again from there, since leaving one
// collider can mean entering another. After four rounds the sum is returned even if some overlap
// remains.
Vec3 PhysicsWorld::Depenetration(const CharacterController& self, const Vec3& centre) {
    const ShapeDesc d = self.Describe(self.transform().lossyScale());
    auto shape = MakeCapsule(d.radius, d.height, 1);
    btCollisionObject probeObject;
    probeObject.setCollisionShape(shape.get());
    Vec3 total{0};
    for (int round = 0; round < 4; ++round) {
        const Vec3 at = centre + total;
        probeObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
        btVector3 lo, hi;
        shape->getAabb(probeObject.getWorldTransform(), lo, hi);
        Vec3 push{0};
        for (Proxy* p : impl->Candidates(lo, hi)) {
            if (p->collider->isTrigger || &p->collider->gameObject() == &self.gameObject()) {
                continue;
            }
            DistanceProbe probe(0);
            // Makes the probe's push point the way the capsule has to go, not the collider.
            probe.self = &probeObject;
            impl->world.contactPairTest(&probeObject, &p->object, probe);
            if (glm::dot(probe.push, probe.push) > glm::dot(push, push)) {
                push = probe.push;
            }
        }
        // A push shorter than 1e-5 counts as free.
        if (glm::dot(push, push) < 1e-10f) {
            break;
        }
        // Overshoots slightly, 0.2 becoming 0.2002, so rounding doesn't leave the capsule touching
        // the same surface in the next round.
        total += push * 1.001f;
    }
    return total;
}

} // namespace engine
