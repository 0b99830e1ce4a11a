#pragma once
// Turns the live scene into the 3D pass's draw list: every active, enabled
// mesh renderer with its world matrix and colour, and the particles of
// playing effects. GL-free, so what is drawn can be checked headless.
#include "render/MeshPass.h"

#include <vector>

namespace engine {
class World;
class Camera;
} // namespace engine

namespace render {

CameraView ViewOf(const engine::Camera& camera);

void CollectMeshes(engine::World& world, std::vector<MeshDraw>& out);
// One particle: a soft round dot facing the camera.
struct ParticleDot {
    glm::vec3 position{0};
    float size = 0;
    glm::vec4 color{1};
};

void CollectParticles(engine::World& world, std::vector<ParticleDot>& out);

} // namespace render
