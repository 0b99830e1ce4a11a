#pragma once
// The collision world: keeps a Bullet collision object for every live
// collider in step with its transform, activation and scale, answers
// queries, and after each physics step delivers trigger and contact
// enter/leave events to the components of both objects.
#include "engine/core/Service.h"
#include "engine/physics/Physics.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class CharacterController;
class GameObject;
class Component;

struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 1; // of the motion
    Vec3 point{0};
    Vec3 normal{0};
};

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(World& w);
    ~PhysicsWorld() override;

    // Runs after tweens and other early services, so events see their moves.
    int Order() const override { return 100; }
    void FixedStep() override;
    void SceneUnloading() override;

    int OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                      bool hitTriggers);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask, bool hitTriggers);
    // Grows whenever a collider on one of the layers comes, goes, moves or
    // changes shape: a query on those layers whose version and arguments are
    // the same as before has the same answer.
    uint64_t LayerVersion(uint32_t layerMask);

    // Character support: sweeps the controller's capsule (grown by inflate)
    // from one centre to another against solid colliders, ignoring hits it
    // moves away from.
    bool SweepCapsule(const CharacterController& self, const Vec3& from, const Vec3& to, float inflate,
                      SweepHit& hit);
    // Push-out needed to free the capsule at centre from solid colliders.
    Vec3 Depenetration(const CharacterController& self, const Vec3& centre);
    // Which solid colliders (not of `self`) reach into the box, and how often
    // each has changed: while it reads the same, sweeps and push-outs inside
    // the box meet the same world.
    void SolidFingerprint(const Vec3& lo, const Vec3& hi, const GameObject& self, std::vector<uint64_t>& out);

    // Brings the collision objects up to date with their transforms: new
    // colliders and those whose object moved (shape fields are read then too).
    void Sync();
    // Re-reads whether the object's colliders are bodies.
    void RefreshBodies(GameObject& object, const Component* leaving = nullptr);

    size_t colliderCount() const;

private:
    friend class Collider;
    void Add(Collider& c);
    void Remove(Collider& c);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
