/*
 * Follows presses, drags and touches from the input state to the control that receives them. A
 * press is given to the topmost hit target, or to a floating joystick when nothing is hit, and
 * that control keeps it until release, even if the pointer leaves its area. The tests place
 * controls at known pixels, send input through the fixture helpers, which run one frame per step,
 * and then read the control's state or the click count.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using engine::Vec2;

namespace {

// Members are initialised in declaration order after the UiTest base has built the canvas, and
// each component is added to the element declared just before it, so the order matters.
class HudTest : public UiTest {
protected:
    // A floating joystick over the whole screen (no image: drags start where nothing is hit)
    // and a button in the top-right corner.
    engine::RectTransform& stickArea = Element("Joystick", {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::Joystick& joystick = stickArea.gameObject().AddComponent<engine::Joystick>();
    // Covers x 860..1060 and y 1800..1900: the top-right corner (1080, 1920) less the margin of 20
    // and the size.
    engine::RectTransform& buttonRect = Panel("Button", {1, 1}, {-20, -20}, {200, 100});
    engine::Button& button = buttonRect.gameObject().AddComponent<engine::Button>();
    int clicks = 0;

    HudTest() {
        stickArea.anchorMin = {0, 0};
        stickArea.anchorMax = {1, 1};
        button.onClick.AddListener([this] { ++clicks; });
    }
    static constexpr Vec2 OnButton{980, 1850};
};

} // namespace

TEST_F(HudTest, PressOnButtonClicksItAndDoesNotDragTheJoystick) {
    PressAt(OnButton);
    EXPECT_TRUE(button.pressed());
    // Lands at (920, 1810), about 72 pixels from the press, well past the joystick's dead zone of
    // 15.
    DragTo(OnButton + Vec2{-60, -40}); // still over the button, and far enough to deflect a stick
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_EQ(joystick.Direction(), Vec2(0));
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.pressed());
}

TEST_F(HudTest, ReleaseAwayFromTheButtonDoesNotClick) {
    PressAt(OnButton);
    // The button still owns the press; what cancels the click is where the release happens.
    DragTo({300, 300});
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(HudTest, DisabledButtonSwallowsThePressWithoutClicking) {
    // The button's image stays a raycast target, so the press is caught here instead of falling
    // through to the joystick.
    button.interactable = false;
    PressAt(OnButton);
    // x 830 is left of the button's edge at 860, and leaving the button does not hand the press
    // over.
    DragTo(OnButton + Vec2{-150, 0});
    EXPECT_FALSE(joystick.IsDragging());
    Release();
    EXPECT_EQ(clicks, 0);
    button.Click(); // from code too
    EXPECT_EQ(clicks, 0);
}

TEST_F(HudTest, InactiveButtonIsNotHitSoThePressDragsTheJoystick) {
    buttonRect.gameObject().SetActive(false);
    PressAt(OnButton);
    EXPECT_TRUE(joystick.IsDragging());
    EXPECT_EQ(joystick.BasePosition(), OnButton); // floating: the base appears under the press
    DragTo(OnButton + Vec2{-150, 0});
    EXPECT_NEAR(joystick.Direction().x, -1, 1e-5f);
    Release();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_EQ(joystick.Direction(), Vec2(0));
}

TEST_F(HudTest, TopmostTargetWinsByHierarchyThenCanvasOrder) {
    // A later sibling draws over the button.
    auto& cover = Panel("Cover", {1, 1}, {0, 0}, {400, 400});
    PressAt(OnButton);
    Release();
    EXPECT_EQ(clicks, 0);
    auto& events = world.GetService<engine::EventSystem>();
    EXPECT_EQ(events.Raycast(OnButton), cover.gameObject().GetComponent<engine::Image>());

    // A label on top lets the press through; a button's own label still counts as the button.
    cover.gameObject().SetActive(false);
    auto& label = Element("Label", {0.5f, 0.5f}, {0, 0}, {200, 100}, &buttonRect.transform());
    label.gameObject().AddComponent<engine::Text>();
    auto& icon = Panel("Icon", {0.5f, 0.5f}, {0, 0}, {50, 50}, &buttonRect.transform());
    // The icon sits at the button's centre (960, 1850). Its image is what gets hit, and the click
    // goes to the button above it in the hierarchy.
    PressAt(icon.Rect().center());
    Release();
    EXPECT_EQ(clicks, 1);

    // A second canvas with a higher sorting order covers the first.
    auto& overlay = world.scene().CreateObject("Overlay");
    overlay.AddComponent<engine::RectTransform>();
    overlay.AddComponent<engine::Canvas>().sortingOrder = 5;
    auto& blocker = Panel("Blocker", {1, 1}, {0, 0}, {300, 300}, &overlay.transform());
    EXPECT_EQ(events.Raycast(OnButton), blocker.gameObject().GetComponent<engine::Image>());
    overlay.GetComponent<engine::Canvas>()->SetEnabled(false); // a switched-off canvas draws nothing
    // The cover is inactive by now, and the icon spans x 935..985, so it is the topmost image at x
    // 980.
    EXPECT_EQ(events.Raycast(OnButton), icon.gameObject().GetComponent<engine::Image>());
}

TEST_F(HudTest, TouchesAreRoutedLikeThePointer) {
    using engine::Touch;
    using engine::TouchPhase;
    // The first number of a Touch ties a finger's phases together across frames: 3 holds the
    // joystick while 4 holds the button.
    world.input().SetTouches(
        {Touch{3, {200, 200}, TouchPhase::Began}, Touch{4, OnButton, TouchPhase::Began}});
    world.Tick(1.0f / 60);
    EXPECT_TRUE(joystick.IsDragging());
    EXPECT_TRUE(button.pressed());
    world.input().SetTouches(
        {Touch{3, {200, 350}, TouchPhase::Moved}, Touch{4, OnButton, TouchPhase::Ended}});
    world.Tick(1.0f / 60);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(joystick.Direction().y, 1, 1e-5f);
}

TEST_F(HudTest, DeactivatingAHeldControlReleasesIt) {
    PressAt({200, 200});
    DragTo({200, 350});
    // The pointer is never released, so the drag can end only through the deactivation. The Tick
    // runs while the object is inactive; it is switched on again before the checks so that they
    // read a live control.
    stickArea.gameObject().SetActive(false);
    world.Tick(1.0f / 60);
    stickArea.gameObject().SetActive(true);
    EXPECT_FALSE(joystick.IsDragging());
    EXPECT_EQ(joystick.Direction(), Vec2(0));
}

TEST_F(UiTest, FixedJoystickOnlyTakesDragsOnItsOwnArea) {
    auto& area = Panel("Joystick", {0, 0}, {100, 100}, {300, 300});
    auto& stick = area.gameObject().AddComponent<engine::Joystick>();
    stick.mode = engine::JoystickMode::Fixed;
    PressAt({900, 900});
    EXPECT_FALSE(stick.IsDragging());
    Release();
    // Deflection is measured from the fixed centre, so the press alone gives 50 / 150, without a
    // drag.
    PressAt({300, 250}); // inside, off centre: the base stays at the centre (250, 250)
    EXPECT_TRUE(stick.IsDragging());
    EXPECT_EQ(stick.BasePosition(), Vec2(250, 250));
    EXPECT_NEAR(stick.Direction().x, 50.0f / 150, 1e-5f);
}

TEST_F(UiTest, SliderDragsAlongItsRect) {
    auto& rt = Panel("Slider", {0, 0}, {100, 100}, {400, 40});
    auto& slider = rt.gameObject().AddComponent<engine::Slider>();
    slider.SetMaxValue(10);
    // The track runs from x 100 to 500, so x 200 is a quarter of the way: 0.25 * 10 = 2.5.
    PressAt({200, 120});
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    DragTo({900, 120});
    EXPECT_FLOAT_EQ(slider.value(), 10);
    // Switched off in the middle of a drag: x 100 would otherwise set the value to 0.
    slider.interactable = false;
    DragTo({100, 120});
    EXPECT_FLOAT_EQ(slider.value(), 10);
}
