#pragma once
// Walks its object over the navigation mesh: the crowd steers, the transform
// follows the crowd's position and turns to face the velocity.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshService;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120; // degrees per second
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;

    template <class F> static void Fields(F& f) {
        f("speed", &NavMeshAgent::speed);
        f("acceleration", &NavMeshAgent::acceleration);
        f("angularSpeed", &NavMeshAgent::angularSpeed);
        f("stoppingDistance", &NavMeshAgent::stoppingDistance);
        f("radius", &NavMeshAgent::radius);
        f("height", &NavMeshAgent::height);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Heads for the nearest point of the mesh to target; false when there is none.
    bool SetDestination(const Vec3& target);
    // Drops the path; the agent stops where it is.
    void ResetPath();

    bool hasPath() const { return pathSet; }
    Vec3 destination() const { return goal; }
    Vec3 velocity() const { return currentVelocity; }
    // Along the path's corners to the destination; 0 without a path.
    float remainingDistance() const;

private:
    friend class NavMeshService;
    NavMeshService* service = nullptr;
    int crowdIndex = -1;
    bool pathSet = false;
    bool arrived = false;
    Vec3 goal{0};
    Vec3 currentVelocity{0};
    Vec3 placed{0}; // where the crowd last put the transform
    // The transform's position read back right after: under a parent it can
    // be an ulp off `placed`, which is no move by code.
    Vec3 shown{0};
    bool still = false; // the last crowd step it took part in left it where it was
};

} // namespace engine
