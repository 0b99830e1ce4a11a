#include "render/MeshPass.h"

#include "engine/core/Content.h"
#include "render/Gl.h"
#include "render/GlProgram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace render {
namespace {

// Faces are flat, so lighting per vertex is exact; doing it (and the fog)
// here keeps the per-pixel work of a software rasterizer to one colour.
// The same source builds the lit program, with OPAQUE its opaque form and
// with SHADOW the shadow one.
const char* VertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iN0;
layout(location = 8) in vec4 iN1;
layout(location = 9) in vec4 iN2;
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec2 uFog;
uniform vec3 uCamPos;
uniform vec3 uCamForward;
#ifndef SHADOW
out vec4 vColor;
#endif
#ifndef OPAQUE
out float vFog;
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
#ifdef SHADOW
    w = uShadow * w;
#endif
    gl_Position = uViewProj * w;
    // Depth along the view is linear across a triangle, and so is this
    // scaled copy of it: the fragment only clamps, so the fog stays right on
    // the huge ground polygons too.
    float fog = (dot(w.xyz - uCamPos, uCamForward) - uFog.x) / max(uFog.y - uFog.x, 0.001);
#ifndef OPAQUE
    vFog = fog;
#endif
#ifndef SHADOW
    vec3 n = normalize(mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal);
    float sun = max(dot(n, uToSun), 0.0);
    // Sky light from above, a little less from the sides; a faint fill from
    // the viewer keeps faces turned from the sun readable.
    vec3 ambient = uAmbient * 1.1 * (0.85 + 0.15 * n.y);
    float fill = 0.1 * max(dot(n, normalize(uCamPos - w.xyz)), 0.0);
    vec3 light = ambient + uSunColor * sun * 0.45 + vec3(fill);
    vec3 c = iColor.rgb * mix(vec3(1.0), light, iN0.w);
#ifdef OPAQUE
    // Opaque alpha is 1: the fog rides in its place, one value less to
    // interpolate for every pixel.
    vColor = vec4(c, fog);
#else
    vColor = vec4(c, iColor.a);
#endif
#endif
}
)";

const char* FragmentSource = R"(
#ifdef SHADOW
// A constant, not a value carried to every pixel.
const vec4 ShadowColor = vec4(0.12, 0.16, 0.28, 0.32);
#else
in vec4 vColor;
#endif
#ifndef OPAQUE
in float vFog;
#endif
out vec4 fragColor;
void main() {
#ifdef OPAQUE
    fragColor = vec4(mix(vColor.rgb, FOG_COLOR, clamp(vColor.a, 0.0, 1.0)), 1.0);
#else
    float fog = clamp(vFog, 0.0, 1.0);
#endif
#ifdef SHADOW
    fragColor = vec4(ShadowColor.rgb, ShadowColor.a * (1.0 - fog));
#elif !defined(OPAQUE)
    fragColor = vec4(mix(vColor.rgb, FOG_COLOR, fog), vColor.a);
#endif
}
)";

// The fog's colour is written into the fragment shaders as a constant: a
// software rasterizer reads a uniform again for every block of pixels, and
// the opaque pass fills most of the screen.
std::unique_ptr<GlProgram> MakeProgram(const char* define, glm::vec3 fog) {
    char fogLine[128];
    std::snprintf(fogLine, sizeof fogLine, "#define FOG_COLOR vec3(%.9g, %.9g, %.9g)\n", fog.x, fog.y, fog.z);
    return std::make_unique<GlProgram>(std::string(define) + VertexSource,
                                       std::string(define) + fogLine + FragmentSource);
}

// A hidden character shows through as a bright flat blue, half see-through.
constexpr glm::vec4 SilhouetteColor{0.35f, 0.62f, 1.0f, 0.55f};
// The stencil's top bit marks a silhouette owner's own pixels; shadows count in the low bits.
constexpr int SilhouetteBit = 0x80;

struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 n0, n1, n2;
};

glm::vec3 Vec(const float* f) {
    return {f[0], f[1], f[2]};
}

glm::vec3 HalfExtents(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::Cylinder:
    case PrimitiveKind::Capsule:
        return {0.5f, 1, 0.5f};
    case PrimitiveKind::Plane:
        return {5, 0, 5};
    case PrimitiveKind::Quad:
        return {0.5f, 0.5f, 0};
    default:
        return glm::vec3(0.5f);
    }
}

} // namespace

float TopOf(const MeshDraw& d) {
    glm::vec3 h = HalfExtents(d.kind);
    return d.model[3].y + std::abs(d.model[0].y) * h.x + std::abs(d.model[1].y) * h.y +
           std::abs(d.model[2].y) * h.z;
}

float BoundingRadius(const MeshDraw& d) {
    glm::vec3 h = HalfExtents(d.kind);
    return glm::length(glm::vec3(d.model[0])) * h.x + glm::length(glm::vec3(d.model[1])) * h.y +
           glm::length(glm::vec3(d.model[2])) * h.z;
}

bool InView(const glm::mat4& clip, glm::vec3 center, float radius) {
    glm::mat4 t = glm::transpose(clip);
    glm::vec4 p(center, 1);
    // The four side planes (near and far are left to the depth range).
    for (int axis = 0; axis < 2; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec4 plane = t[3] + sign * t[axis];
            if (glm::dot(plane, p) < -radius * glm::length(glm::vec3(plane))) {
                return false;
            }
        }
    }
    return true;
}

bool Closed(PrimitiveKind kind) {
    return kind != PrimitiveKind::Plane && kind != PrimitiveKind::Quad;
}

float GroundHeight(const std::vector<MeshDraw>& items) {
    float best = 0, bestArea = 0;
    for (const MeshDraw& d : items) {
        if (d.kind != PrimitiveKind::Plane && d.kind != PrimitiveKind::Box) {
            continue;
        }
        glm::vec3 x = glm::vec3(d.model[0]), y = glm::vec3(d.model[1]), z = glm::vec3(d.model[2]);
        float unit = d.kind == PrimitiveKind::Plane ? 10.0f : 1.0f;
        // Only slabs lying flat: the local up axis points up and is the thin one.
        glm::vec3 upAxis = glm::normalize(y);
        if (upAxis.y < 0.95f) {
            continue;
        }
        float thickness = d.kind == PrimitiveKind::Plane ? 0 : glm::length(y);
        float area = glm::length(x) * glm::length(z) * unit * unit;
        if (thickness > 0.25f * std::sqrt(area) || area <= bestArea) {
            continue;
        }
        bestArea = area;
        best = d.model[3].y + thickness * 0.5f;
    }
    return best;
}

bool CoversView(const std::vector<MeshDraw>& items, const CameraView& camera) {
    const glm::mat4 toWorld = glm::inverse(camera.projection * camera.view);
    // The view's edges from the near plane to the far plane; the covered area
    // is convex, so holding the four corners holds every pixel between them.
    glm::vec3 nearCorner[4], farCorner[4];
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f, y = (i & 2) != 0 ? 1.0f : -1.0f;
        glm::vec4 n = toWorld * glm::vec4(x, y, -1, 1), f = toWorld * glm::vec4(x, y, 1, 1);
        nearCorner[i] = glm::vec3(n) / n.w;
        farCorner[i] = glm::vec3(f) / f.w;
    }
    for (const MeshDraw& d : items) {
        if ((d.kind != PrimitiveKind::Plane && d.kind != PrimitiveKind::Box) || d.color.a < 0.999f) {
            continue;
        }
        glm::vec3 x(d.model[0]), y(d.model[1]), z(d.model[2]);
        const glm::vec3 up = glm::normalize(y);
        const glm::vec3 side = glm::normalize(x), ahead = glm::normalize(z);
        const bool square = std::abs(glm::dot(side, up)) < 1e-3f && std::abs(glm::dot(ahead, up)) < 1e-3f &&
                            std::abs(glm::dot(side, ahead)) < 1e-3f;
        if (up.y < 0.95f || !square) {
            continue;
        }
        const float half = d.kind == PrimitiveKind::Plane ? 5.0f : 0.5f;
        const glm::vec3 top =
            glm::vec3(d.model[3]) + (d.kind == PrimitiveKind::Plane ? glm::vec3(0) : y * 0.5f);
        if (glm::dot(camera.position - top, up) <= 0) {
            continue; // seen from below: a box shows its bottom, a plane nothing certain
        }
        bool all = true;
        for (int i = 0; i < 4 && all; ++i) {
            const float a = glm::dot(nearCorner[i] - top, up), b = glm::dot(farCorner[i] - top, up);
            if (a <= 0 || b >= 0) {
                all = false; // the corner's ray meets the top beyond the far plane, or never
                break;
            }
            const glm::vec3 hit = nearCorner[i] + (farCorner[i] - nearCorner[i]) * (a / (a - b)) - top;
            // A small margin inside the edges.
            all = std::abs(glm::dot(hit, x)) < glm::dot(x, x) * half * 0.999f &&
                  std::abs(glm::dot(hit, z)) < glm::dot(z, z) * half * 0.999f;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

glm::mat4 PlanarShadowMatrix(glm::vec3 l, float g) {
    if (l.y > -0.05f) {
        l.y = -0.05f; // a sun at the horizon would throw shadows to infinity
    }
    glm::mat4 m(1);
    m[1] = glm::vec4(-l.x / l.y, 0, -l.z / l.y, 0);
    m[3] = glm::vec4(l.x * g / l.y, g, l.z * g / l.y, 1);
    return m;
}

// Per frame: the instances of each group and where each group's shapes
// start in the instance buffer. Kept between frames for their capacity.
struct MeshPass::Batches {
    static constexpr size_t Kinds = static_cast<size_t>(PrimitiveKind::Count);
    static constexpr size_t PerGroup = Kinds * 2; // by shape, then mirrored by shape
    // Each instance with its bounding radius: opaque ones are drawn small to
    // big, so the ground comes after what covers it.
    std::array<std::vector<std::pair<float, Instance>>, GroupCount * PerGroup> sorted;
    std::vector<Instance> all;
    std::array<int, GroupCount * PerGroup> first{}, count{};

    std::vector<std::pair<float, Instance>>& Of(Group group, size_t shape) {
        return sorted[group * PerGroup + shape];
    }
};

MeshPass::MeshPass() : batches(std::make_unique<Batches>()) {
    BuildPrograms(Vec(engine::SceneSettings{}.fogColor));
    glGenBuffers(1, &instanceVbo);
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k) {
        // Corners shared by the two triangles of a face are shaded once: the
        // same triangles in the same order, a third fewer vertices to run.
        std::vector<MeshVertex> corners = BuildPrimitive(static_cast<PrimitiveKind>(k)), verts;
        std::vector<uint16_t> indices;
        for (const MeshVertex& v : corners) {
            auto same = [&v](const MeshVertex& o) {
                return o.position == v.position && o.normal == v.normal;
            };
            auto it = std::find_if(verts.begin(), verts.end(), same);
            indices.push_back(static_cast<uint16_t>(it - verts.begin()));
            if (it == verts.end()) {
                verts.push_back(v);
            }
        }
        Shape& s = shapes[k];
        s.vertexCount = static_cast<int>(indices.size());
        glGenVertexArrays(1, &s.vao);
        glGenBuffers(1, &s.vbo);
        glGenBuffers(1, &s.ibo);
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
                     verts.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        for (int a = 2; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    glBindVertexArray(0);
}

MeshPass::~MeshPass() {
    for (Shape& s : shapes) {
        glDeleteBuffers(1, &s.vbo);
        glDeleteBuffers(1, &s.ibo);
        glDeleteVertexArrays(1, &s.vao);
    }
    glDeleteBuffers(1, &instanceVbo);
}

void MeshPass::BuildPrograms(glm::vec3 fog) {
    program = MakeProgram("", fog);
    opaqueProgram = MakeProgram("#define OPAQUE 1\n", fog);
    shadowProgram = MakeProgram("#define SHADOW 1\n", fog);
    programFog = fog;
}

void MeshPass::DrawGroup(Group group, bool cull) {
    // Big flat shapes (ground, slabs) last, so what stands on them hides
    // their pixels before any shading is done.
    constexpr PrimitiveKind Order[] = {PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                                       PrimitiveKind::Cone,   PrimitiveKind::Quad,    PrimitiveKind::Box,
                                       PrimitiveKind::Plane};
    static_assert(std::size(Order) == Batches::Kinds);
    for (size_t i = 0; i < Batches::PerGroup; ++i) {
        const size_t k = static_cast<size_t>(Order[i % Batches::Kinds]);
        const bool mirrored = i >= Batches::Kinds;
        const size_t g = group * Batches::PerGroup + k + (mirrored ? Batches::Kinds : 0);
        const int count = batches->count[g];
        if (count == 0) {
            continue;
        }
        // Back faces of closed shapes are always hidden: skipping them halves
        // the pixels a software rasterizer fills. Mirrored instances wind the
        // other way round.
        if (cull && Closed(static_cast<PrimitiveKind>(k))) {
            glEnable(GL_CULL_FACE);
            glFrontFace(mirrored != frontClockwise ? GL_CW : GL_CCW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        Shape& s = shapes[k];
        glBindVertexArray(s.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t base = static_cast<size_t>(batches->first[g]) * sizeof(Instance);
        for (int c = 0; c < 4; ++c) {
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + sizeof(glm::vec4) * c));
        }
        for (int c = 0; c < 4; ++c) {
            glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + sizeof(glm::mat4) + sizeof(glm::vec4) * c));
        }
        glDrawElementsInstanced(GL_TRIANGLES, s.vertexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++calls;
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

bool MeshPass::Gather(const std::vector<MeshDraw>& items, const glm::mat4& viewProj, const Sun& sun) {
    Batches& b = *batches;
    for (auto& group : b.sorted) {
        group.clear();
    }
    // A sphere's shadow on the plane fits in a circle stretched by the slant of the light.
    const float shadowStretch = 1.0f / std::max(-sun.direction.y, 0.05f);
    for (const MeshDraw& d : items) {
        glm::vec3 center(d.model[3]);
        float radius = BoundingRadius(d);
        // Only what stands above the shadow plane casts (not the ground itself).
        bool casts = d.castsShadow && d.color.a > 0.5f && TopOf(d) > sun.plane + 0.04f &&
                     InView(viewProj, glm::vec3(sun.flatten * glm::vec4(center, 1)), radius * shadowStretch);
        bool seen = InView(viewProj, center, radius);
        if (!seen && !casts) {
            continue;
        }
        glm::mat3 linear(d.model);
        glm::mat3 normal = glm::transpose(glm::inverse(linear));
        Instance in{d.model, d.color, glm::vec4(normal[0], d.lit ? 1.0f : 0.0f), glm::vec4(normal[1], 0),
                    glm::vec4(normal[2], 0)};
        size_t k = static_cast<size_t>(d.kind) + (glm::determinant(linear) < 0 ? Batches::Kinds : 0);
        if (seen) {
            const Group group = d.color.a < 0.999f ? SeeThrough : d.silhouette ? SilhouetteOwners : Opaque;
            b.Of(group, k).push_back({radius, in});
        }
        if (casts) {
            b.Of(Shadows, k).push_back({radius, in});
        }
        if (seen && d.silhouette) {
            Instance flat = in;
            flat.color = SilhouetteColor;
            flat.n0.w = 0; // unlit
            b.Of(Silhouettes, k).push_back({radius, flat});
        }
    }
    for (size_t k = 0; k < Batches::PerGroup; ++k) {
        std::stable_sort(b.Of(Opaque, k).begin(), b.Of(Opaque, k).end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    }
    return Upload();
}

bool MeshPass::Upload() {
    Batches& b = *batches;
    b.all.clear();
    for (size_t g = 0; g < b.sorted.size(); ++g) {
        b.first[g] = static_cast<int>(b.all.size());
        b.count[g] = static_cast<int>(b.sorted[g].size());
        for (const auto& entry : b.sorted[g]) {
            b.all.push_back(entry.second);
        }
    }
    if (b.all.empty()) {
        return false;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    if (b.all.size() > instanceCapacity) {
        instanceCapacity = b.all.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(b.all.size() * sizeof(Instance)),
                    b.all.data());
    return true;
}

void MeshPass::SetUniforms(const glm::mat4& viewProj, const CameraView& camera,
                           const engine::SceneSettings& look, const Sun& sun) {
    for (const GlProgram* p : {program.get(), opaqueProgram.get(), shadowProgram.get()}) {
        p->Use();
        p->Set("uViewProj", viewProj);
        glUniform2f(p->Uniform("uFog"), look.fogStart, look.fogEnd);
        p->Set("uCamPos", camera.position);
        p->Set("uCamForward", glm::normalize(camera.forward));
    }
    shadowProgram->Set("uShadow", sun.flatten);
    for (const GlProgram* p : {program.get(), opaqueProgram.get()}) {
        p->Use();
        p->Set("uToSun", -sun.direction);
        p->Set("uSunColor", Vec(look.sunColor));
        p->Set("uAmbient", Vec(look.ambient));
    }
}

void MeshPass::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    opaqueProgram->Use();
    DrawGroup(Opaque, true);
    // Where a silhouette's owner is itself seen, its stencil bit keeps the
    // silhouette off (one part of a character never tints another).
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, SilhouetteBit, SilhouetteBit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawGroup(SilhouetteOwners, true);
    glDisable(GL_STENCIL_TEST);
}

void MeshPass::DrawShadows() {
    // Each ground pixel darkened once, however many casters overlap.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2, -2);
    shadowProgram->Use();
    // Flattened onto the ground, the faces turned to the sun cover a closed
    // shape's whole shadow and keep their winding; the others are dropped.
    DrawGroup(Shadows, true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
}

void MeshPass::DrawSeeThrough() {
    program->Use();
    // See-through shapes show their far side too.
    DrawGroup(SeeThrough, false);
}

void MeshPass::DrawSilhouettes() {
    // Only where something else, nearer, hides them.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, SilhouetteBit, SilhouetteBit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDepthFunc(GL_GREATER);
    DrawGroup(Silhouettes, true);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_STENCIL_TEST);
}

void MeshPass::Draw(const std::vector<MeshDraw>& items, const CameraView& camera,
                    const engine::SceneSettings& look) {
    calls = 0;
    if (Vec(look.fogColor) != programFog) {
        BuildPrograms(Vec(look.fogColor));
    }
    Sun sun;
    sun.direction = glm::normalize(Vec(look.sunDirection));
    // Lifted a little, so shadows also fall across paths and pads lying on the ground.
    sun.plane = GroundHeight(items) + 0.06f;
    sun.flatten = PlanarShadowMatrix(sun.direction, sun.plane);
    const glm::mat4 viewProj = camera.projection * camera.view;
    if (!Gather(items, viewProj, sun)) {
        return;
    }
    // Faces wind counter-clockwise around their outward normal; a view that
    // swaps handedness shows them clockwise.
    frontClockwise = glm::determinant(viewProj) > 0;
    SetUniforms(viewProj, camera, look, sun);
    DrawOpaque();
    DrawShadows();
    DrawSeeThrough();
    DrawSilhouettes();
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

} // namespace render
