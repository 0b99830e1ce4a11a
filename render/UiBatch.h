#pragma once
// Batched 2D-style quads for the HUD and for world-space labels: solid or
// textured, rounded corners and rings computed per pixel, and image fills
// (horizontal, vertical, radial). One draw call per texture change.
#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace render {

class GlProgram;

enum class FillMode { None = 0, Horizontal = 1, Vertical = 2, Radial = 3 };

// What a texture holds: colours, or (a font atlas) one channel of coverage,
// drawn as white with that coverage as alpha.
enum class Texels { Colour, Coverage };

struct QuadStyle {
    glm::vec4 color{1};
    glm::vec4 uv{0, 0, 1, 1}; // u0, v0, u1, v1 (v0 at the quad's bottom edge)
    float cornerRadius = 0;   // in the quad's own units
    float ring = 0;           // >0: only an outline this thick
    FillMode fill = FillMode::None;
    float fillAmount = 1;
    int fillOrigin =
        0; // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool clockwise = true;
};

class UiBatch {
public:
    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    // Starts a run of quads in the given space (pixels with an ortho matrix,
    // or world units with the camera's matrix).
    void Begin(const glm::mat4& viewProjection);
    // A quad from its corner (origin), its two edges and its size in its own units.
    void Quad(glm::vec3 origin, glm::vec3 xEdge, glm::vec3 yEdge, glm::vec2 size, const QuadStyle& style,
              unsigned texture = 0, Texels texels = Texels::Colour);
    // Screen rectangle helper (x, y bottom-left, pixels).
    void Rect(glm::vec2 position, glm::vec2 size, const QuadStyle& style, unsigned texture = 0) {
        Quad({position, 0}, {size.x, 0, 0}, {0, size.y, 0}, size, style, texture);
    }
    void Flush();
    int drawCalls() const { return calls; }
    // Start of a frame: counters cleared, vertex buffers free for reuse.
    void BeginFrame() {
        calls = 0;
        usedBuffers = 0;
    }

    // What a quad's pixels take from its texture (none for solid quads).
    enum class Source { Solid, Colour, Coverage };

private:
    static constexpr int SourceCount = 3;
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec4 shape; // half width, half height, corner radius, ring
        glm::vec4 fill;  // mode, amount, origin, clockwise
    };
    // By source, then the plain forms by source.
    std::array<std::unique_ptr<GlProgram>, SourceCount * 2> programs;
    std::vector<Vertex> vertices;
    glm::mat4 matrix{1};
    // One buffer per flush in a frame: refilling a buffer the rasterizer still
    // reads would make a software driver finish the whole frame so far first.
    std::vector<unsigned> buffers;
    size_t usedBuffers = 0;
    unsigned vao = 0, current = 0;
    bool currentPlain = false;
    Source currentSource = Source::Solid;
    int calls = 0;
};

} // namespace render
