/*
 * Checks how mesh renderers choose their draw colour and emission, how long a particle effect
 * plays, and how a renderer is built from JSON. The fixture registers the data types and loads one
 * material, which its renderers share by pointer. A renderer can take a private copy of that
 * material, so changing one leaves the shared asset and the other renderers alone.
 */
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/render_data/RenderDataTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class RenderDataTest : public ::testing::Test {
protected:
    engine::World world;
    const engine::Material* wood = nullptr;

    RenderDataTest() {
        // Comes before the asset is added, as content looks up "Material" by its registered type
        // name.
        engine::RegisterRenderDataTypes();
        world.content().AddAsset(
            R"({"type": "Material", "id": "Wood", "color": "#804020", "emission": true,
                "emissionColor": [1, 1, 0], "emissionIntensity": 2})"_json,
            "test");
        wood = &world.content().GetAsset<engine::Material>("Wood");
    }
    engine::MeshRenderer& Renderer(const char* name) {
        auto& r = world.scene().CreateObject(name).AddComponent<engine::MeshRenderer>();
        r.sharedMaterial = wood;
        return r;
    }
};

} // namespace

TEST_F(RenderDataTest, InstanceColourChangesOneRendererOnly) {
    auto& a = Renderer("A");
    auto& b = Renderer("B");
    const engine::Color shared = wood->color;
    EXPECT_EQ(a.DrawColor(), shared);

    // The first call to material() makes this renderer's own copy; later calls return the same one
    // until it is reset.
    a.material().color = {0, 1, 0, 0.5f};
    EXPECT_EQ(a.DrawColor(), (engine::Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(b.DrawColor(), shared);
    EXPECT_EQ(wood->color, shared);
    EXPECT_EQ(&a.material(), a.materialInstance()); // made once

    a.ResetMaterial();
    EXPECT_EQ(a.DrawColor(), shared);
}

TEST_F(RenderDataTest, AuthoredTintOutranksTheMaterialAndSeedsTheInstance) {
    auto& r = Renderer("Tinted");
    r.overrideColor = true;
    r.color = {1, 0, 0, 1};
    EXPECT_EQ(r.DrawColor(), r.color);
    EXPECT_EQ(r.material().color, r.color); // a fade starts from what was on screen
    // Emission is colour times intensity, (1, 1, 0) * 2, with alpha kept at 1; the tint does not
    // touch it.
    EXPECT_EQ(r.DrawEmission(), (engine::Color{2, 2, 0, 1}));

    auto& bare = world.scene().CreateObject("Bare").AddComponent<engine::MeshRenderer>();
    // Without a material the draw colour falls back to the default Color and emission to black.
    EXPECT_EQ(bare.DrawColor(), engine::Color{});
    EXPECT_EQ(bare.DrawEmission(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(RenderDataTest, ParticleBurstPlaysForItsDurationPlusLifetime) {
    auto& fx = world.scene().CreateObject("Fx").AddComponent<engine::ParticleEffect>();
    fx.duration = 0.5f;
    fx.lifetime = 0.5f;
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    // 30 ticks make 0.5 s, half of the 1 s that duration and lifetime add up to.
    for (int i = 0; i < 30; ++i) {
        world.Tick(1.0f / 60);
    }
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_NEAR(fx.TimeSincePlay(), 0.5f, 1e-4f);
    // One tick more than the remaining half second, so rounding in the summed steps cannot leave
    // the effect just short of its end.
    for (int i = 0; i < 31; ++i) {
        world.Tick(1.0f / 60);
    }
    EXPECT_FALSE(fx.IsPlaying());

    fx.loop = true;
    fx.Play();
    EXPECT_EQ(fx.playCount(), 2);
    world.Tick(5);
    EXPECT_TRUE(fx.IsPlaying());
    fx.gameObject().SetActive(false); // deactivation stops it
    fx.gameObject().SetActive(true);
    // Even a looping effect stays stopped after reactivation until Play is called again.
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(RenderDataTest, PrimitiveKindIsAuthoredByName) {
    auto& content = world.content();
    auto& o = content.DefineTemplate(
        "Crate", R"({"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "Cylinder",
                     "material": "Wood", "castShadows": false}]})"_json);
    const auto* r = o.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, engine::PrimitiveMesh::Cylinder);
    // Equal pointers show that the name was resolved to the loaded asset and not to a copy.
    EXPECT_EQ(r->sharedMaterial, wood);
    EXPECT_FALSE(r->castShadows);
    EXPECT_THROW(content.DefineTemplate("Bad", R"({"name": "Bad", "components": [{"type": "MeshRenderer",
                     "mesh": "Teapot"}]})"_json),
                 engine::ContentError);
}
