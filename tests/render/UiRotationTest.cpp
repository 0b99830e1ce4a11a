// UI elements turned about z: the twist taken from a rotation, and the quads
// of a turned element and of its children.
#include "render/UiRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr float Pi = 3.14159265f;

TEST(UiRotation, TwistIsTheTurnAboutZOnly) {
    struct Case {
        glm::vec3 euler;
        float radians;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0},         {{0, 0, 90}, Pi / 2}, {{0, 0, -45}, -Pi / 4},
        {{0, 0, 270}, -Pi / 2}, {{40, 0, 0}, 0},      {{0, 180, 0}, 0},
    };
    for (const Case& c : cases) {
        float a = render::TwistAboutZ(engine::math::Euler(c.euler));
        // Compared as directions: a full turn either way is the same picture.
        EXPECT_NEAR(std::cos(a), std::cos(c.radians), 1e-5f)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
        EXPECT_NEAR(std::sin(a), std::sin(c.radians), 1e-5f)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

// The corners of a rect as the UI pass hands them to the batch.
std::array<glm::vec2, 4> Corners(const glm::mat4& m, glm::vec2 min, glm::vec2 size) {
    glm::vec2 o(m * glm::vec4(min, 0, 1));
    glm::vec2 x(m * glm::vec4(size.x, 0, 0, 0)), y(m * glm::vec4(0, size.y, 0, 0));
    return {o, o + x, o + x + y, o + y};
}

void ExpectCorners(const std::array<glm::vec2, 4>& got, const std::array<glm::vec2, 4>& want) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
}

TEST(UiRotation, QuarterTurnSpinsTheRectAboutItsPivot) {
    // A 40x20 rect centred on (30, 30) stands 20 wide and 40 tall after a
    // counter-clockwise quarter turn, its bottom edge now on the right.
    glm::mat4 m = render::RotationAboutPivot({30, 30}, Pi / 2);
    ExpectCorners(Corners(m, {10, 20}, {40, 20}), {{{40, 10}, {40, 50}, {20, 50}, {20, 10}}});
    // About a corner pivot the rect swings round that corner instead.
    glm::mat4 corner = render::RotationAboutPivot({10, 20}, Pi / 2);
    ExpectCorners(Corners(corner, {10, 20}, {40, 20}), {{{10, 20}, {10, 60}, {-10, 60}, {-10, 20}}});
}

class TurnedElements : public ::testing::Test {
protected:
    engine::World world;
    engine::GameObject& canvasObject = world.scene().CreateObject("Canvas");

    TurnedElements() {
        canvasObject.AddComponent<engine::Canvas>();
        canvasObject.AddComponent<engine::RectTransform>();
    }
    engine::RectTransform& Element(const char* name, engine::Transform& parent, glm::vec2 anchor,
                                   glm::vec2 offset, glm::vec2 size) {
        auto& rt = world.scene().CreateObject(name, &parent).AddComponent<engine::RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = offset;
        rt.sizeDelta = size;
        return rt;
    }
};

TEST_F(TurnedElements, ChildOfATurnedElementOrbitsItsPivot) {
    // An arrow with a tip hanging below it, as the edge indicator has.
    auto& arrow = Element("Arrow", canvasObject.transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
    auto& tip = Element("Tip", arrow.transform(), {0.5f, 0}, {0, -20}, {44, 44});
    glm::mat4 arrowSpace(1), tipSpace(1);
    EXPECT_FALSE(render::ElementToSpace(arrow.gameObject(), glm::mat4(1), arrowSpace))
        << "an unturned element keeps its parent's space";

    arrow.transform().SetLocalRotation(engine::math::Euler({0, 0, 90}));
    ASSERT_TRUE(render::ElementToSpace(arrow.gameObject(), glm::mat4(1), arrowSpace));
    EXPECT_FALSE(render::ElementToSpace(tip.gameObject(), arrowSpace, tipSpace));
    tipSpace = arrowSpace;

    glm::vec2 pivot = arrow.ScreenPosition();
    glm::vec2 tipCentre(tipSpace * glm::vec4(tip.ScreenPosition(), 0, 1));
    float below = pivot.y - tip.ScreenPosition().y; // how far under the arrow the tip hangs unturned
    EXPECT_NEAR(tipCentre.x, pivot.x + below, 1e-3f);
    EXPECT_NEAR(tipCentre.y, pivot.y, 1e-3f);
    // The arrow itself turns in place: its centre stays put.
    glm::vec2 arrowCentre(arrowSpace * glm::vec4(pivot, 0, 1));
    EXPECT_NEAR(arrowCentre.x, pivot.x, 1e-3f);
    EXPECT_NEAR(arrowCentre.y, pivot.y, 1e-3f);
}

} // namespace
