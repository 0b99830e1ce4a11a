/*
 * Checks the numbers that joysticks and sliders report, fed by pointer drags, keys, a gamepad
 * stick or direct setter calls. Input is set on the world and takes effect in the following Tick,
 * while the slider setters are checked straight after the call, with no frame in between.
 */
#include "UiFixture.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"

#include <vector>

using engine::Vec2;

TEST_F(UiTest, JoystickDirectionIsLimitedAndHasADeadZone) {
    auto& area = Element("Joystick", {0, 0}, {0, 0}, {0, 0});
    // Element left both anchors at the bottom-left corner with zero size; moving anchorMax
    // stretches the area over the whole screen, so a press at (500, 500) lands in it.
    area.anchorMax = {1, 1};
    auto& stick = area.gameObject().AddComponent<engine::Joystick>(); // range 150, dead zone 0.1
    const float d = std::sqrt(0.5f);
    struct Case {
        Vec2 drag;
        Vec2 expected;
    };
    // Expected values are drag / 150, cut to length 1: 75 gives 0.5, 10 gives 0.067 and reads as
    // zero, 15 gives exactly 0.1 and passes.
    const std::vector<Case> cases = {
        {{75, 0}, {0.5f, 0}},   // half way
        {{0, -300}, {0, -1}},   // past the range: clamped
        {{300, 300}, {d, d}},   // diagonal: length 1, not components 1
        {{10, 0}, {0, 0}},      // inside the dead zone
        {{-15, 0}, {-0.1f, 0}}, // just at its edge counts
    };
    for (const Case& c : cases) {
        PressAt({500, 500});
        DragTo(Vec2{500, 500} + c.drag);
        const Vec2 dir = stick.Direction();
        EXPECT_NEAR(dir.x, c.expected.x, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(dir.y, c.expected.y, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_LE(glm::length(dir), 1.0f + 1e-6f);
        // Ends the drag so that the next case starts from a fresh press.
        Release();
    }

    // The range is in canvas units: on a half-size screen 75 pixels is a full deflection.
    world.SetScreenSize(540, 960);
    PressAt({200, 200});
    DragTo({275, 200});
    EXPECT_NEAR(stick.Direction().x, 1, 1e-5f);
    Release();
}

TEST_F(UiTest, JoystickFollowsKeysAndGamepadWhenNotDragged) {
    auto& area = Element("Joystick", {0, 0}, {0, 0}, {0, 0});
    auto& stick = area.gameObject().AddComponent<engine::Joystick>();
    const float d = std::sqrt(0.5f);

    // W and Right come from different key sets and still combine: up plus right is (1, 1), brought
    // to length 1.
    world.input().PressKey(engine::Key::W);
    world.input().PressKey(engine::Key::Right);
    world.Tick(1.0f / 60);
    EXPECT_NEAR(stick.Direction().x, d, 1e-5f);
    EXPECT_NEAR(stick.Direction().y, d, 1e-5f);
    // Held keys would mix into the gamepad checks below.
    world.input().ReleaseKey(engine::Key::W);
    world.input().ReleaseKey(engine::Key::Right);

    world.input().SetStick({3, -0.5f});
    world.Tick(1.0f / 60);
    EXPECT_LE(glm::length(stick.Direction()), 1.0f + 1e-6f);
    EXPECT_GT(stick.Direction().x, 0.8f);
    world.input().SetStick({0.05f, 0});
    world.Tick(1.0f / 60);
    EXPECT_EQ(stick.Direction(), Vec2(0));

    world.input().SetStick({1, 0});
    stick.SetEnabled(false);
    EXPECT_EQ(stick.Direction(), Vec2(0));
}

TEST_F(UiTest, SliderClampsRoundsAndNotifiesOnChange) {
    auto& slider = Element("Slider", {0, 0}, {0, 0}, {100, 10}).gameObject().AddComponent<engine::Slider>();
    std::vector<float> changes;
    slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    slider.SetMaxValue(10);

    struct Case {
        bool whole;
        float in, out;
    };
    const std::vector<Case> cases = {
        {false, 2.25f, 2.25f}, {false, -5, 0},  {false, 12, 10},
        {true, 3.6f, 4},       {true, 3.4f, 3}, {true, 10.4f, 10},
    };
    for (const Case& c : cases) {
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.in);
        EXPECT_FLOAT_EQ(slider.value(), c.out) << c.in;
    }
    // The last case left the value at 10 with whole numbers on; clearing drops what the table
    // itself reported.
    changes.clear();
    slider.SetValue(10); // unchanged: no notification
    EXPECT_TRUE(changes.empty());
    slider.SetMaxValue(3); // the range shrinks under the value
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_EQ(changes, std::vector<float>{3});
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);
    // The value moves from 3 to 1, yet the list still holds just the earlier 3.
    slider.SetValueWithoutNotify(1);
    EXPECT_EQ(changes.size(), 1u);
}
