#pragma once
// Low-poly primitive shapes as flat-shaded triangle lists: every triangle has
// its own three vertices with the face normal, which gives the faceted look
// without any lighting tricks in the shader. Sizes follow the usual unit
// primitives: box 1 x 1 x 1, sphere diameter 1, cylinder and capsule 2 high
// with radius 0.5, cone 1 high with base radius 0.5, plane 10 x 10 facing +y.
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace render {

enum class PrimitiveKind { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Count };

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Unknown names map to Box, so a typo still shows something in the world.
PrimitiveKind PrimitiveFromName(std::string_view name);

std::vector<MeshVertex> BuildPrimitive(PrimitiveKind kind);

} // namespace render
