/*
 * Loads one HUD template from JSON, instantiates it in a scene and reads the values back from the
 * live components, so parsing, copying and range limits are checked in one pass. An unknown enum
 * name is tried separately and has to fail while the template is being defined.
 */
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Authored UI survives loading and instantiation, and its values are kept in range.
TEST(UiContent, AuthoredControlsLoadCopyAndClamp) {
    engine::World world;
    engine::RegisterUiTypes();
    // Two values are out of range on purpose: fillAmount 1.5 against a top of 1, and value 7.2
    // against maxValue 5 with whole numbers on.
    auto& hud = world.content().DefineTemplate("Hud", R"({"name": "Hud", "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "sortingOrder": 2},
        {"type": "RectTransform"}], "children": [
        {"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40]},
            {"type": "Image", "sprite": "bar", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 1.5},
            {"type": "Slider", "minValue": 0, "maxValue": 5, "wholeNumbers": true, "value": 7.2}]},
        {"name": "Label", "components": [
            {"type": "RectTransform"}, {"type": "Text", "text": "0/10", "alignment": "TopLeft", "color": "#ff0000"}]},
        {"name": "Claim", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false}]}]})"_json);
    auto& live = world.scene().Instantiate(hud);
    auto* bar = live.transform().Find("Bar");
    // ASSERT ends the test on null, because the next line dereferences bar.
    ASSERT_NE(bar, nullptr);
    const auto* image = bar->gameObject().GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, "bar");
    EXPECT_EQ(image->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    // Rounding 7.2 gives 7, which the maximum cuts to 5; limiting first gives 5 as well.
    EXPECT_FLOAT_EQ(bar->gameObject().GetComponent<engine::Slider>()->value(), 5);
    const auto* text = live.transform().Find("Label")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "0/10");
    EXPECT_EQ(text->alignment, engine::TextAlignment::TopLeft);
    // Six hex digits carry no alpha, which is expected to come out as 1.
    EXPECT_EQ(text->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(live.transform().Find("Claim")->gameObject().GetComponent<engine::Button>()->interactable);

    // Nothing is instantiated here: DefineTemplate itself must reject the name.
    EXPECT_THROW(world.content().DefineTemplate("Bad", R"({"name": "Bad", "components": [
        {"type": "Text", "alignment": "Middle"}]})"_json),
                 engine::ContentError);
}
