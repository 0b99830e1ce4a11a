#include "UiFixture.h"

using engine::Vec2;

namespace {

void ExpectRect(const engine::ScreenRect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

} // namespace

TEST_F(UiTest, CornerElementKeepsItsMarginsScaledWithTheScreen) {
    auto& corner = Element("Corner", {1, 0}, {-20, 30}, {200, 100});
    ExpectRect(corner.Rect(), {860, 30}, {200, 100});

    world.SetScreenSize(540, 960); // half the reference: everything halves
    ExpectRect(corner.Rect(), {430, 15}, {100, 50});
}

TEST_F(UiTest, StretchedElementFollowsTheScreenAndCanvasMatch) {
    auto& fill = Element("Fill", {0, 0}, {0, 0}, {-40, -40});
    fill.anchorMax = {1, 1};
    fill.pivot = {0.5f, 0.5f};
    ExpectRect(fill.Rect(), {20, 20}, {1040, 1880});

    // Twice as wide at the same height, matching width and height evenly: scale sqrt(2).
    world.SetScreenSize(2160, 1920);
    const float s = std::sqrt(2.0f);
    ExpectRect(fill.Rect(), {20 * s, 20 * s}, {2160 - 40 * s, 1920 - 40 * s});

    canvas.matchWidthOrHeight = 1; // height only
    ExpectRect(fill.Rect(), {20, 20}, {2120, 1880});
}

TEST_F(UiTest, ChildAnchorsToItsParentAndScalesAboutItsPivot) {
    auto& parent = Element("Parent", {1, 0}, {-20, 30}, {200, 100});
    auto& child = Element("Child", {0.5f, 0.5f}, {10, 0}, {50, 20}, &parent.transform());
    // Parent centre (960, 80), moved 10 right.
    ExpectRect(child.Rect(), {945, 70}, {50, 20});

    parent.transform().SetLocalScale({0.5f, 0.5f, 1});
    // The parent shrinks about its bottom-right pivot (1060, 30): it now spans 960..1060 x 30..80,
    // and the child's size and offset shrink with it.
    ExpectRect(parent.Rect(), {960, 30}, {100, 50});
    ExpectRect(child.Rect(), {1010 + 5 - 12.5f, 55 - 5}, {25, 10});
}

TEST_F(UiTest, SetScreenPositionPlacesThePivotOnThePixel) {
    auto& arrow = Element("Arrow", {0.5f, 0.5f}, {0, 0}, {80, 80});
    world.SetScreenSize(540, 960);
    arrow.SetScreenPosition({516, 480});
    EXPECT_NEAR(arrow.ScreenPosition().x, 516, 1e-3f);
    EXPECT_NEAR(arrow.ScreenPosition().y, 480, 1e-3f);
    EXPECT_NEAR(arrow.anchoredPosition.x, 492, 1e-3f); // (516 - 270) canvas units at scale 0.5
}

TEST_F(UiTest, AnElementsLocalPositionMovesWhatIsDrawn) {
    // On screen: canvas units, scaled with the screen like the anchored offset.
    auto& label = Element("Label", {0.5f, 0.5f}, {10, 0}, {100, 50});
    world.SetScreenSize(540, 960);
    label.transform().SetLocalPosition({0, 40, 0});
    ExpectRect(label.Rect(), {270 + 5 - 25, 480 + 20 - 12.5f}, {50, 25});
    label.SetScreenPosition({300, 300}); // still lands on the pixel asked for
    EXPECT_NEAR(label.ScreenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(label.ScreenPosition().y, 300, 1e-3f);

    // In the world: metres, like any child of the canvas object (0.01 m a unit here).
    auto& sign = world.scene().CreateObject("Sign");
    auto& signCanvas = sign.AddComponent<engine::Canvas>();
    signCanvas.renderMode = engine::CanvasMode::WorldSpace;
    sign.AddComponent<engine::RectTransform>().sizeDelta = {300, 100};
    auto& text = Element("Text", {0.5f, 0.5f}, {0, 0}, {100, 40}, &sign.transform());
    const engine::ScreenRect rest = text.Rect();
    text.transform().SetLocalPosition({0, 1.5f, 0});
    ExpectRect(text.Rect(), rest.min + Vec2{0, 150}, rest.size);
}
