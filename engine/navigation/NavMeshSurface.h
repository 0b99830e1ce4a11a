#pragma once
// Marks its object and everything below it as walkable ground: their solid
// colliders become the navigation mesh's floor. The first active surface
// also carries the agent size the mesh is built for.
#include "engine/core/Component.h"

namespace engine {

class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f; // highest step an agent walks up
    float maxSlope = 45;     // degrees
    float cellSize = 0.2f;   // horizontal resolution of the mesh
    float cellHeight = 0.1f;

    template <class F> static void Fields(F& f) {
        f("agentRadius", &NavMeshSurface::agentRadius);
        f("agentHeight", &NavMeshSurface::agentHeight);
        f("agentClimb", &NavMeshSurface::agentClimb);
        f("maxSlope", &NavMeshSurface::maxSlope);
        f("cellSize", &NavMeshSurface::cellSize);
        f("cellHeight", &NavMeshSurface::cellHeight);
    }

    // The mesh is made when the scene loads, whether or not an agent is
    // there yet: a surface brings the navigation service with it.
    void OnEnable() override;
};

} // namespace engine
