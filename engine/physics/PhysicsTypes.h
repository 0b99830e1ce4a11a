#pragma once

namespace engine {

// Registers the collider, controller and body components as content types.
void RegisterPhysicsTypes();

} // namespace engine
