#include "render/UiBatch.h"

#include "render/Gl.h"
#include "render/GlProgram.h"

#include <cstddef>
#include <string>

namespace render {
namespace {

const char* VertexSource = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

const char* FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
TEXEL
out vec4 fragColor;
const float Pi = 3.14159265;
float Coverage(float d) {
    float w = max(fwidth(d), 1e-4);
    return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
    vec4 c = vColor * Texel();
    vec2 hs = vShape.xy;
    vec2 p = (vLocal - 0.5) * 2.0 * hs;
    if (vShape.z > 0.0 || vShape.w > 0.0) {
        float r = min(vShape.z, min(hs.x, hs.y));
        vec2 q = abs(p) - hs + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        if (vShape.w > 0.0) {
            d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
        }
        c.a *= Coverage(d);
    }
    int mode = int(vFill.x + 0.5);
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5);
    if (mode == 1) {
        float x = origin == 1 ? 1.0 - vLocal.x : vLocal.x;
        c.a *= Coverage((x - amount) * 2.0 * hs.x);
    } else if (mode == 2) {
        float y = origin == 1 ? 1.0 - vLocal.y : vLocal.y;
        c.a *= Coverage((y - amount) * 2.0 * hs.y);
    } else if (mode == 3 && amount < 0.9999) {
        // Angle from the origin side, growing clockwise or counter-clockwise.
        vec2 v = vLocal - 0.5;
        float start = origin == 0 ? -0.5 * Pi : origin == 1 ? 0.0 : origin == 2 ? 0.5 * Pi : Pi;
        float a = atan(v.y, v.x) - start;
        if (vFill.w > 0.5) {
            a = -a;
        }
        a = mod(a, 2.0 * Pi) / (2.0 * Pi);
        c.a *= amount <= 0.0 ? 0.0 : step(a, amount);
    }
    if (c.a <= 0.002) {
        discard;
    }
    fragColor = c;
}
)";

// The same colour for quads with no corners, ring or fill (glyphs, icons,
// plain bars): a software rasterizer runs every branch of the full shader for
// every pixel, so these skip it.
const char* PlainFragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
TEXEL
out vec4 fragColor;
void main() {
    vec4 c = vColor * Texel();
    if (c.a <= 0.002) {
        discard;
    }
    fragColor = c;
}
)";

// Where TEXEL stands in the fragment sources: what a quad's pixels take from
// its texture. Each kind is a program of its own, and solid quads read no
// texture at all: a software rasterizer pays for every texel read and for
// every uniform tested per pixel.
std::string WithTexel(const char* source, UiBatch::Source kind) {
    const char* texel = kind == UiBatch::Source::Solid ? "vec4 Texel() { return vec4(1.0); }"
                        : kind == UiBatch::Source::Colour
                            ? "uniform sampler2D uTexture;\nvec4 Texel() { return texture(uTexture, vUv); }"
                            : "uniform sampler2D uTexture;\n"
                              "vec4 Texel() { return vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r); }";
    std::string out = source;
    out.replace(out.find("TEXEL"), 5, texel);
    return out;
}

// A quad may only count as plain if both fragment shaders would give it the same colour. A new
// style effect needs a test here, or quads using it will be drawn without it.
bool Plain(const QuadStyle& s) {
    return s.cornerRadius <= 0 && s.ring <= 0 && s.fill == FillMode::None;
}

} // namespace

UiBatch::UiBatch() {
    for (int kind = 0; kind < SourceCount; ++kind) {
        const auto source = static_cast<Source>(kind);
        programs[kind] = std::make_unique<GlProgram>(VertexSource, WithTexel(FragmentSource, source));
        programs[SourceCount + kind] =
            std::make_unique<GlProgram>(VertexSource, WithTexel(PlainFragmentSource, source));
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    for (int loc = 0; loc <= 5; ++loc) {
        glEnableVertexAttribArray(loc);
    }
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    glDeleteVertexArrays(1, &vao);
}

void UiBatch::Begin(const glm::mat4& viewProjection) {
    // Quads still waiting belong to the old matrix and have to be drawn before it is replaced.
    Flush();
    matrix = viewProjection;
}

void UiBatch::Quad(glm::vec3 origin, glm::vec3 xEdge, glm::vec3 yEdge, glm::vec2 size, const QuadStyle& s,
                   unsigned texture, Texels texels) {
    const Source source = texture == 0                 ? Source::Solid
                          : texels == Texels::Coverage ? Source::Coverage
                                                       : Source::Colour;
    const bool plain = Plain(s);
    if (texture != current || plain != currentPlain || source != currentSource) {
        Flush();
        current = texture;
        currentPlain = plain;
        currentSource = source;
    }
    glm::vec4 shape(size * 0.5f, s.cornerRadius, s.ring);
    glm::vec4 fill(static_cast<float>(s.fill), s.fillAmount, static_cast<float>(s.fillOrigin),
                   s.clockwise ? 1 : 0);
    auto v = [&](float fx, float fy) {
        return Vertex{origin + xEdge * fx + yEdge * fy,
                      {s.uv.x + (s.uv.z - s.uv.x) * fx, s.uv.y + (s.uv.w - s.uv.y) * fy},
                      s.color,
                      {fx, fy},
                      shape,
                      fill};
    };
    Vertex a = v(0, 0), b = v(1, 0), c = v(1, 1), d = v(0, 1);
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void UiBatch::Flush() {
    if (vertices.empty()) {
        return;
    }
    const GlProgram& p = *programs[(currentPlain ? SourceCount : 0) + static_cast<int>(currentSource)];
    p.Use();
    p.Set("uMatrix", matrix);
    if (currentSource != Source::Solid) {
        p.Set("uTexture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, current);
    }
    if (usedBuffers == buffers.size()) {
        buffers.push_back(0);
        glGenBuffers(1, &buffers.back());
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[usedBuffers++]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    auto attr = [](int loc, int n, size_t offset) {
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attr(0, 3, offsetof(Vertex, position));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 4, offsetof(Vertex, color));
    attr(3, 2, offsetof(Vertex, local));
    attr(4, 4, offsetof(Vertex, shape));
    attr(5, 4, offsetof(Vertex, fill));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    ++calls;
    vertices.clear();
}

} // namespace render
