#pragma once
// The 3D pass: lit, flat-shaded primitives drawn with one instanced call per
// shape, planar shadows cast by the sun onto the ground, then see-through
// shapes and particles, all faded into the fog.
#include "render/PrimitiveMesh.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
struct SceneSettings;
}

namespace render {

class GlProgram;

struct MeshDraw {
    PrimitiveKind kind = PrimitiveKind::Box;
    glm::mat4 model{1};
    glm::vec4 color{1};
    bool lit = true;
    bool castsShadow = true;
    bool silhouette = false; // also drawn flat where something hides it
};

struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
};

// Where the sun's shadows land: the top of the widest flat item, so a ground
// plane or slab works without tagging. 0 when nothing in the list is flat.
float GroundHeight(const std::vector<MeshDraw>& items);

// True when the top of one opaque flat item (the ground) fills the whole view
// within the far plane, so every pixel is drawn and the colour clear can go.
bool CoversView(const std::vector<MeshDraw>& items, const CameraView& camera);

// Highest world y of an item's shape.
float TopOf(const MeshDraw& item);

// Radius around the item's centre that holds its whole shape (never too small).
float BoundingRadius(const MeshDraw& item);

// False only when a sphere lies wholly beyond a side of the view; clip is view-projection.
bool InView(const glm::mat4& clip, glm::vec3 center, float radius);

// Shapes with an inside, whose back faces never show when opaque.
bool Closed(PrimitiveKind kind);

// Maps points onto the plane y = groundY along the light direction.
glm::mat4 PlanarShadowMatrix(glm::vec3 lightDirection, float groundY);

class MeshPass {
public:
    MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    void Draw(const std::vector<MeshDraw>& items, const CameraView& camera,
              const engine::SceneSettings& look);
    int drawCalls() const { return calls; }

private:
    struct Shape {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int vertexCount = 0; // indices
    };
    // What is drawn in each step of the pass; within one, by shape, then the
    // mirrored instances by shape.
    enum Group : size_t { Opaque, Shadows, SeeThrough, Silhouettes, SilhouetteOwners, GroupCount };
    struct Batches;
    struct Sun {
        glm::vec3 direction{0, -1, 0};
        float plane = 0; // the height shadows land at
        glm::mat4 flatten{1};
    };

    // The programs, with the fog's colour built in.
    void BuildPrograms(glm::vec3 fog);
    // Sorts the items in view (or whose shadow is) into the groups and puts
    // their instances in the instance buffer; false when there is nothing to draw.
    bool Gather(const std::vector<MeshDraw>& items, const glm::mat4& viewProj, const Sun& sun);
    // The groups one after another in the instance buffer; false when all are empty.
    bool Upload();
    void SetUniforms(const glm::mat4& viewProj, const CameraView& camera, const engine::SceneSettings& look,
                     const Sun& sun);
    void DrawOpaque();
    void DrawShadows();
    void DrawSeeThrough();
    void DrawSilhouettes();
    // Cull drops the back faces of closed shapes.
    void DrawGroup(Group group, bool cull);

    std::unique_ptr<GlProgram> program, opaqueProgram, shadowProgram;
    glm::vec3 programFog{0};
    std::unique_ptr<Batches> batches;
    std::array<Shape, static_cast<size_t>(PrimitiveKind::Count)> shapes;
    unsigned instanceVbo = 0;
    size_t instanceCapacity = 0;
    int calls = 0;
    bool frontClockwise = false;
};

} // namespace render
