#include "render/SceneCollect.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"

#include <cmath>

namespace render {
namespace {

// Box has no case of its own and shares the default with any mesh value not listed. None would
// land there too, so CollectMeshes has to drop it first.
PrimitiveKind KindOf(engine::PrimitiveMesh mesh) {
    switch (mesh) {
    case engine::PrimitiveMesh::Sphere:
        return PrimitiveKind::Sphere;
    case engine::PrimitiveMesh::Cylinder:
        return PrimitiveKind::Cylinder;
    case engine::PrimitiveMesh::Capsule:
        return PrimitiveKind::Capsule;
    case engine::PrimitiveMesh::Cone:
        return PrimitiveKind::Cone;
    case engine::PrimitiveMesh::Plane:
        return PrimitiveKind::Plane;
    default:
        return PrimitiveKind::Box;
    }
}

// Small, stable hash-based random numbers: the same effect looks the same
// in every run of a deterministic session. The renderer never draws from the
// game's random source: a windowed run must play as a headless one.
uint32_t Hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the low 24 bits, which a float holds exactly, and divides by 2^24. The result is at least
// 0 and stays below 1: the largest is 16777215 / 16777216.
float Hash01(uint32_t x) {
    return static_cast<float>(Hash32(x) & 0xffffff) / static_cast<float>(0x1000000);
}

} // namespace

CameraView ViewOf(const engine::Camera& camera) {
    CameraView v;
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix();
    v.position = camera.transform().position();
    v.forward = camera.transform().forward();
    v.up = camera.transform().up();
    return v;
}

void CollectMeshes(engine::World& world, std::vector<MeshDraw>& out) {
    world.scene().ForEachRegistered<engine::MeshRenderer>([&out](engine::MeshRenderer& renderer) {
        const engine::MeshRenderer* r = &renderer;
        if (!r->isActiveAndEnabled() || r->mesh == engine::PrimitiveMesh::None) {
            return;
        }
        engine::Color c = r->DrawColor();
        MeshDraw d;
        d.kind = KindOf(r->mesh);
        d.model = r->transform().localToWorldMatrix();
        d.color = {c.r, c.g, c.b, c.a};
        const engine::Material* m =
            r->materialInstance() != nullptr ? r->materialInstance() : r->sharedMaterial;
        if (m != nullptr && !m->transparent) {
            d.color.a = 1;
        }
        if (m != nullptr && m->emission) {
            engine::Color e = r->DrawEmission();
            d.color += glm::vec4(e.r, e.g, e.b, 0) * m->emissionIntensity;
            d.lit = false;
        }
        d.castsShadow = r->castShadows;
        d.silhouette = r->silhouette;
        out.push_back(d);
    });
}

void CollectParticles(engine::World& world, std::vector<ParticleDot>& out) {
    world.scene().ForEachRegistered<engine::ParticleEffect>([&out](engine::ParticleEffect& effect) {
        const engine::ParticleEffect* p = &effect;
        // The lifetime test also protects the division by lifetime further down.
        if (!p->isActiveAndEnabled() || !p->IsPlaying() || p->emissionCount <= 0 || p->lifetime <= 0) {
            return;
        }
        float t = p->TimeSincePlay();
        glm::vec3 origin = p->transform().position();
        // Each effect and each burst its own pattern, the same in every run.
        uint32_t seed =
            Hash32(static_cast<uint32_t>(p->creationOrder())) + static_cast<uint32_t>(p->playCount()) * 7919u;
        int count = p->emissionCount;
        // A span of 0 marks a one-shot effect, whose particles are all born at time 0. The floor
        // keeps a looping effect with no duration from being taken for one.
        float span = p->loop ? std::max(p->duration, 0.01f) : 0.0f;
        for (int i = 0; i < count; ++i) {
            uint32_t s = seed * 31u + static_cast<uint32_t>(i) * 2654435761u;
            // Looping effects spread births over the duration and repeat.
            float birth = span > 0 ? span * static_cast<float>(i) / static_cast<float>(count) : 0;
            // With a span of 2 and 4 particles, births fall at 0, 0.5, 1 and 1.5 seconds.
            float age = t - birth;
            if (span > 0) {
                // The period is the longer of span and lifetime, so a particle lives out its life
                // before it starts again.
                age = std::fmod(std::max(age, 0.0f), std::max(span, p->lifetime));
            }
            if (age < 0 || age > p->lifetime) {
                continue;
            }
            // Mostly upward and outward, like a puff or a spray of chips.
            float a = Hash01(s) * 6.2831853f;
            // Lies between 0.35 and 1, which keeps the square root below real and makes dir a unit
            // vector.
            float up = 0.35f + 0.65f * Hash01(s + 1);
            float out2 = std::sqrt(1 - up * up);
            glm::vec3 dir(std::cos(a) * out2, up, std::sin(a) * out2);
            float speed = p->speed * (0.6f + 0.4f * Hash01(s + 2));
            glm::vec3 pos =
                origin + dir * speed * age - glm::vec3(0, 0.5f * 9.81f * p->gravity * age * age, 0);
            float life = age / p->lifetime;
            // Halfway through its life a particle has 65% of its size and 75% of its alpha; at the
            // end 30% and none.
            float size = p->size * (1 - life * 0.7f);
            out.push_back({pos, size, {p->color.r, p->color.g, p->color.b, p->color.a * (1 - life * life)}});
        }
    });
}

} // namespace render
