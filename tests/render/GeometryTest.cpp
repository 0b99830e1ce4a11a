// Primitive shapes, shadows onto the ground and the shape of the draw list.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"
#include "render/MeshPass.h"
#include "render/PanelCorners.h"
#include "render/PrimitiveMesh.h"
#include "render/SceneCollect.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <optional>

namespace {

using render::PrimitiveKind;

// The expected bounds of a shape at scale 1. The closed flag tells whether it encloses a volume,
// which decides how its faces are checked for direction.
struct ShapeCase {
    PrimitiveKind kind;
    glm::vec3 min, max;
    bool closed;
};

// BuildPrimitive returns a plain triangle list without indices, so each run of three vertices is
// one face. Every face is checked for its normal and winding, and all the corners together give
// the bounds.
TEST(PrimitiveMesh, ShapesHaveTheirUnitSizesAndOutwardFaces) {
    const ShapeCase cases[] = {
        {PrimitiveKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveKind::Cone, glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveKind::Plane, {-5, 0, -5}, {5, 0, 5}, false},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<render::MeshVertex> v = render::BuildPrimitive(c.kind);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        // The bounds start inside out, so the first corner replaces both of them.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < v.size(); i += 3) {
            glm::vec3 n = v[i].normal;
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // Faces are flat: the three corners share the face normal.
            EXPECT_EQ(n, v[i + 1].normal);
            EXPECT_EQ(n, v[i + 2].normal);
            // Back-face culling trusts the corners to run counter-clockwise around it.
            glm::vec3 turn = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            // Corners (0,0,0), (1,0,0), (0,1,0) give a cross product of (0,0,1), which agrees with
            // a normal of +z. Swapping two corners turns it to -z, and the face would be culled
            // from the side it should be seen from.
            EXPECT_GT(glm::dot(turn, n), 0);
            glm::vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f;
            if (c.closed) {
                // This works because the closed shapes are convex and centred on the origin: on a
                // box's top face the normal (0,1,0) and a centroid at height 0.5 give 0.5. The
                // plane passes through the origin, where the product would be 0, so its faces are
                // required to point up instead.
                EXPECT_GT(glm::dot(n, centroid), 0) << "inward face at " << centroid.x << "," << centroid.y;
            } else {
                EXPECT_GT(n.y, 0.99f);
            }
            for (int k = 0; k < 3; ++k) {
                lo = glm::min(lo, v[i + k].position);
                hi = glm::max(hi, v[i + k].position);
            }
        }
        for (int a = 0; a < 3; ++a) {
            // The tolerance leaves room for round shapes built from flat faces, whose corners need
            // not touch the bounds exactly.
            EXPECT_NEAR(lo[a], c.min[a], 0.02f);
            EXPECT_NEAR(hi[a], c.max[a], 0.02f);
        }
    }
}

// Names are accepted with a capital or a small first letter, and a name that matches nothing falls
// back to a box instead of failing.
TEST(PrimitiveMesh, NamesMapToShapesAndUnknownNamesToBoxes) {
    EXPECT_EQ(render::PrimitiveFromName("Cylinder"), PrimitiveKind::Cylinder);
    EXPECT_EQ(render::PrimitiveFromName("capsule"), PrimitiveKind::Capsule);
    EXPECT_EQ(render::PrimitiveFromName("Tetrahedron"), PrimitiveKind::Box);
}

// Builds a draw item directly, with no scene behind it. The matrix product applies from right to
// left: scale along the shape's own axes, then rotation, then position. Scaling after the rotation
// would skew a turned shape. Fields that are not set here keep their defaults.
render::MeshDraw Item(PrimitiveKind kind, glm::vec3 pos, glm::vec3 scale,
                      glm::vec3 eulerDegrees = glm::vec3(0)) {
    render::MeshDraw d;
    d.kind = kind;
    glm::mat4 r = glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
    d.model = glm::translate(glm::mat4(1), pos) * r * glm::scale(glm::mat4(1), scale);
    return d;
}

TEST(Shadows, GroundIsTheTopOfTheWidestFlatItem) {
    std::vector<render::MeshDraw> items{
        Item(PrimitiveKind::Box, {0, 1, 0}, {2, 2, 2}),              // a house: not flat
        Item(PrimitiveKind::Box, {0, -0.25f, 0}, {60, 0.5f, 60}),    // the ground slab
        Item(PrimitiveKind::Box, {0, 0.02f, 0}, {3, 0.04f, 10}),     // a path: flat but small
        Item(PrimitiveKind::Plane, {0, 5, 0}, {9, 1, 9}, {90, 0, 0}) // a wall made of a plane
    };
    // The slab's top is at -0.25 + 0.5 / 2 = 0. Taking the path by mistake would give 0.02 + 0.04
    // / 2 = 0.04, far outside the tolerance.
    EXPECT_NEAR(render::GroundHeight(items), 0.0f, 1e-5f);
    // A plane is 10 units wide at scale 1, so this one measures 100 and beats the slab's 60.
    // Comparing the bare scales, 10 against 60, would pick the wrong item.
    items.push_back(Item(PrimitiveKind::Plane, {0, 2, 0}, {10, 1, 10}));
    EXPECT_NEAR(render::GroundHeight(items), 2.0f, 1e-5f);
    // An empty list puts the ground at height 0.
    EXPECT_EQ(render::GroundHeight({}), 0.0f);
}

// Skipping the colour clear is safe only where the ground is certain to cover every pixel.
TEST(Shadows, GroundCoversTheViewOnlyWhenItFillsItWithinTheFarPlane) {
    // Builds a portrait camera with a vertical view of 40 degrees. The eye must differ from the
    // target and not be straight above or below it, since the up vector is +y and lookAt would
    // have no sideways direction.
    auto view = [](glm::vec3 eye, glm::vec3 target, float farPlane = 200) {
        render::CameraView v;
        v.view = glm::lookAt(eye, target, {0, 1, 0});
        v.projection = glm::perspective(glm::radians(40.0f), 720.0f / 1280.0f, 0.3f, farPlane);
        v.position = eye;
        v.forward = glm::normalize(target - eye);
        return v;
    };
    // The top lies at -0.5 + 0.5 = 0, and the box reaches 50 units from the origin along x and z.
    const render::MeshDraw ground = Item(PrimitiveKind::Box, {0, -0.5f, 0}, {100, 1, 100});
    render::MeshDraw seeThrough = ground;
    // Whatever lies behind half-transparent ground shows through, so such ground can't stand in
    // for the clear.
    seeThrough.color.a = 0.5f;
    // Each uncovered case breaks one condition. Near the edge the camera aims at z = 52, past the
    // end of the ground at 50. In the far plane case the ground point looked at is about 23.3
    // units from the eye, beyond a far plane of 10 but well within the default of 200.
    struct Case {
        const char* what;
        std::vector<render::MeshDraw> items;
        render::CameraView camera;
        bool covered;
    } cases[] = {
        {"looking down onto the middle", {ground}, view({0, 20, -12}, {0, 0, 0}), true},
        {"a plane as the ground",
         {Item(PrimitiveKind::Plane, {0, 0, 0}, {10, 1, 10})},
         view({0, 20, -12}, {0, 0, 0}),
         true},
        {"sky above the horizon", {ground}, view({0, 2, -10}, {0, 2, 10}), false},
        {"near the edge of the ground", {ground}, view({0, 20, 40}, {0, 0, 52}), false},
        {"ground beyond the far plane", {ground}, view({0, 20, -12}, {0, 0, 0}, 10), false},
        {"from below", {ground}, view({0, -20, -12}, {0, 0, 0}), false},
        {"see-through ground", {seeThrough}, view({0, 20, -12}, {0, 0, 0}), false},
        {"nothing flat",
         {Item(PrimitiveKind::Sphere, {0, 0, 0}, glm::vec3(100))},
         view({0, 20, -12}, {0, 0, 0}),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render::CoversView(c.items, c.camera), c.covered) << c.what;
    }
}

TEST(Shadows, PointsLandOnTheGroundAlongTheSun) {
    glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, -1, -0.3f));
    // The first argument is the direction in which the light travels, so it points down; the
    // second is the height of the ground.
    glm::mat4 m = render::PlanarShadowMatrix(sun, 0.5f);
    glm::vec3 p(2, 3.5f, 1);
    // The point has to fall by 3, which moves it by 3 * (-0.4, -1, -0.3) to (0.8, 0.5, 0.1).
    // Converting to vec3 drops w without dividing by it, so the matrix itself must leave w at 1.
    glm::vec3 s(m * glm::vec4(p, 1));
    EXPECT_NEAR(s.y, 0.5f, 1e-5f);
    glm::vec3 along = glm::normalize(s - p);
    EXPECT_NEAR(glm::dot(along, sun), 1.0f, 1e-5f);
    // A point on the ground stays put.
    glm::vec3 g(m * glm::vec4(4, 0.5f, -3, 1));
    EXPECT_NEAR(glm::distance(g, glm::vec3(4, 0.5f, -3)), 0.0f, 1e-5f);
    // A sun at the horizon still gives finite shadows.
    glm::mat4 flat = render::PlanarShadowMatrix({1, 0, 0}, 0);
    // A level ray never comes down to the ground, and dividing by its zero slope would give
    // infinity. The point is put at height 10 because the shift grows with the height above the
    // ground.
    EXPECT_TRUE(std::isfinite((flat * glm::vec4(0, 10, 0, 1)).x));
}

TEST(Shadows, TopOfFollowsRotationAndScale) {
    // The cylinder reaches from -1 to 1 along its axis, so a centre at height 1 puts its top at 2.
    // Turned by 90 degrees it reaches only its radius of 0.5 above the centre, giving 0.5 + 0.5 =
    // 1.
    EXPECT_NEAR(render::TopOf(Item(PrimitiveKind::Cylinder, {0, 1, 0}, {1, 1, 1})), 2.0f, 1e-5f);
    // A cylinder lying on its side is only as high as its radius.
    EXPECT_NEAR(render::TopOf(Item(PrimitiveKind::Cylinder, {0, 0.5f, 0}, {1, 1, 1}, {0, 0, 90})), 1.0f,
                1e-4f);
}

TEST(Culling, BoundsHoldTheShapeAndOnlyWhatIsWhollyOutsideIsDropped) {
    // Every corner of a stretched, turned box lies within its bounding radius.
    render::MeshDraw box = Item(PrimitiveKind::Box, {3, 1, -2}, {4, 0.5f, 2}, {0, 30, 10});
    float radius = render::BoundingRadius(box);
    // The three low bits of c choose the sign on x, y and z, so 0 to 7 visit all eight corners; 5
    // gives (0.5, -0.5, 0.5). With this scale a corner is sqrt(4 + 0.0625 + 1) = 2.25 from the
    // centre, so the radius may not be smaller.
    for (int c = 0; c < 8; ++c) {
        glm::vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        glm::vec3 w(box.model * glm::vec4(corner, 1));
        EXPECT_LE(glm::distance(w, glm::vec3(3, 1, -2)), radius + 1e-4f);
    }
    // A camera at the origin looking down -z with a 90 degree view.
    glm::mat4 clip = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    // At a depth of 10 the view reaches 10 units to each side, and its side planes lean at 45
    // degrees. A centre at x = 12 is therefore 2 / sqrt(2), about 1.41, outside, more than its
    // radius of 1. At 10.5 it is about 0.35 outside, so the sphere still crosses the edge.
    struct Case {
        glm::vec3 center;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, -10}, 1, true},     // straight ahead
        {{12, 0, -10}, 1, false},   // off to the right
        {{10.5f, 0, -10}, 1, true}, // straddles the edge
        {{0, -12, -10}, 1, false},  // below
        {{0, 0, 10}, 1, false},     // behind
        {{0, 0, 10}, 11, true},     // behind, but big enough to reach in front
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render::InView(clip, c.center, c.radius), c.seen)
            << c.center.x << "," << c.center.y << "," << c.center.z;
    }
}

// Gives each test a world of its own and a short way to put a renderer in it. The references from
// Add point to components owned by the scene, so they hold only until their object is destroyed.
class DrawList : public ::testing::Test {
protected:
    engine::World world;
    engine::MeshRenderer& Add(const char* name, engine::PrimitiveMesh mesh) {
        auto& o = world.scene().CreateObject(name);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = mesh;
        return r;
    }
};

TEST_F(DrawList, HoldsActiveEnabledRenderersWithTheirPlacementAndColour) {
    auto& shown = Add("Shown", engine::PrimitiveMesh::Cone);
    shown.overrideColor = true;
    shown.color = {0.2f, 0.4f, 0.6f, 1};
    shown.castShadows = false;
    shown.transform().SetPosition({1, 2, 3});
    // This and the next entries are four separate reasons to be left out: a disabled component, an
    // inactive object, no mesh, and an inactive parent. The child is itself active, so the list
    // must follow the whole chain of parents and not just the object's own flag.
    Add("Disabled", engine::PrimitiveMesh::Box).SetEnabled(false);
    Add("Hidden", engine::PrimitiveMesh::Box).gameObject().SetActive(false);
    Add("Nothing", engine::PrimitiveMesh::None);
    auto& parent = world.scene().CreateObject("Parent");
    Add("Child", engine::PrimitiveMesh::Sphere).transform().SetParent(&parent.transform(), false);
    parent.SetActive(false);
    world.Tick(1.0f / 60);

    std::vector<render::MeshDraw> items;
    render::CollectMeshes(world, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, PrimitiveKind::Cone);
    // GLM stores matrices by column, and the fourth column holds the position.
    EXPECT_EQ(glm::vec3(items[0].model[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(items[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_FALSE(items[0].castsShadow);
}

// See-through shapes blend in list order, so the list keeps the scene's
// hierarchy order as objects move, appear and go.
TEST_F(DrawList, FollowsHierarchyOrderThroughMovesAndDestruction) {
    auto& a = Add("A", engine::PrimitiveMesh::Box);
    auto& b = Add("B", engine::PrimitiveMesh::Sphere);
    auto& c = Add("C", engine::PrimitiveMesh::Cone);
    // Returns the x positions in list order after one frame. Each object gets an x of its own, so
    // the numbers serve as names: 1 for A, 2 for B, 3 for C and 4 for the copy.
    auto positions = [&] {
        world.Tick(1.0f / 60);
        std::vector<render::MeshDraw> items;
        render::CollectMeshes(world, items);
        std::vector<float> xs;
        for (const auto& d : items) {
            xs.push_back(d.model[3].x);
        }
        return xs;
    };
    a.transform().SetPosition({1, 0, 0});
    b.transform().SetPosition({2, 0, 0});
    c.transform().SetPosition({3, 0, 0});
    EXPECT_EQ(positions(), (std::vector<float>{1, 2, 3}));
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(positions(), (std::vector<float>{3, 1, 2}));
    // A child comes right after its parent and before the parent's next sibling, so B moves ahead
    // of A. Its x stays 2, which shows that reparenting keeps the world position; as an offset
    // from C it would have become 5.
    b.transform().SetParent(&c.transform());
    EXPECT_EQ(positions(), (std::vector<float>{3, 2, 1}));
    // The copy is added behind the existing objects, so its 4 comes last.
    world.scene().Instantiate(a.gameObject(), {4, 0, 0}, engine::math::Identity);
    EXPECT_EQ(positions(), (std::vector<float>{3, 2, 1, 4}));
    // Destroying C takes its child B along, and both 3 and 2 disappear.
    world.scene().DestroyImmediate(c.gameObject());
    EXPECT_EQ(positions(), (std::vector<float>{1, 4}));
}

TEST_F(DrawList, OneShotParticlesLiveForTheirLifetime) {
    auto& o = world.scene().CreateObject("Puff");
    auto& fx = o.AddComponent<engine::ParticleEffect>();
    fx.emissionCount = 8;
    fx.lifetime = 0.5f;
    fx.duration = 0.5f;
    world.Tick(1.0f / 60);
    std::vector<render::ParticleDot> dots;
    render::CollectParticles(world, dots);
    EXPECT_TRUE(dots.empty()) << "nothing before Play";

    fx.Play();
    world.Tick(1.0f / 60);
    render::CollectParticles(world, dots);
    ASSERT_EQ(dots.size(), 8u);
    for (const auto& d : dots) {
        EXPECT_GT(d.size, 0);
        EXPECT_GT(d.color.a, 0);
    }
    // Forty frames are about 0.67 seconds, beyond the lifetime of 0.5 with some room for rounding.
    for (int i = 0; i < 40; ++i) {
        world.Tick(1.0f / 60);
    }
    // Removes the eight dots collected earlier, so the check concerns this call alone.
    dots.clear();
    render::CollectParticles(world, dots);
    EXPECT_TRUE(dots.empty()) << "the burst is over";
}

// Sparkles are part of the picture: the same session draws them the same way
// in every run, wherever the effects happen to live in memory.
TEST(ParticleSeeds, SameSessionSameSparklesEachEffectItsOwn) {
    // Builds the same scene in the world it is given and returns the x positions of the particles,
    // six for each of the two effects. Neither effect is moved, so a difference between them can
    // only come from their patterns.
    auto burst = [](engine::World& w) {
        w.scene().CreateObject("Mill").AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveMesh::Box;
        for (const char* name : {"PuffA", "PuffB"}) {
            auto& fx = w.scene().CreateObject(name).AddComponent<engine::ParticleEffect>();
            fx.emissionCount = 6;
            fx.Play();
        }
        w.Tick(0.25f);
        std::vector<render::ParticleDot> dots;
        render::CollectParticles(w, dots);
        std::vector<float> xs;
        for (const auto& d : dots) {
            xs.push_back(d.position.x);
        }
        return xs;
    };
    engine::World first;
    const std::vector<float> a = burst(first);
    engine::World second; // both alive: the effects cannot share addresses
    const std::vector<float> b = burst(second);
    // Must hold before the slices below are taken, since begin() + 6 would run past the end of a
    // shorter vector.
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a, b);
    EXPECT_NE(std::vector<float>(a.begin(), a.begin() + 6), std::vector<float>(a.begin() + 6, a.end()))
        << "two effects at one place draw the same pattern";
}

} // namespace

// A panel on the screen is square as soon as it spans the screen in one direction, as the top band
// does with its width alone. Others get a radius of 0.18 times the shorter side: the 300 by 100
// card gives 18.
TEST(PanelCorners, PanelsSpanningTheScreenAreSquareOthersRounded) {
    const glm::vec2 screen(720, 1280);
    struct Case {
        const char* what;
        glm::vec2 min, size;
        bool onScreen;
        float radius;
    } cases[] = {
        {"full-screen backdrop", {0, 0}, {720, 1280}, true, 0},
        {"backdrop overhanging the edges", {-10, -10}, {740, 1300}, true, 0},
        {"band across the top", {0, 1180}, {720, 100}, true, 0},
        {"card inside the screen", {20, 20}, {300, 100}, true, 18},
        {"screen-sized panel on a world canvas", {0, 0}, {720, 1280}, false, 720 * 0.18f},
    };
    for (const Case& c : cases) {
        // Without a screen size there is nothing to span, so the same rectangle that is square as
        // a backdrop is rounded on a world canvas, with 720 * 0.18 = 129.6.
        std::optional<glm::vec2> s = c.onScreen ? std::optional(screen) : std::nullopt;
        EXPECT_FLOAT_EQ(render::PanelCornerRadius(c.min, c.size, s), c.radius) << c.what;
    }
}
