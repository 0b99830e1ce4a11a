#pragma once

namespace engine {

// Registers Material, MeshRenderer and ParticleEffect as content types.
void RegisterRenderDataTypes();

} // namespace engine
