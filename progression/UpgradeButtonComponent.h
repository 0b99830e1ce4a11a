#pragma once
// One row of the upgrade window: next level, its price, the level bar and
// the buy button, greyed out while the row cannot buy.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

namespace engine {
class Button;
class GameObject;
class Material;
class Slider;
class Text;
} // namespace engine

class UpgradeButtonComponent : public engine::Component {
public:
    engine::Text* PriceText() const { return priceText.Get(); }
    engine::Text* LevelText() const { return levelText.Get(); }
    engine::Button* Button() const { return button.Get(); }
    EUpgradeType Type() const { return type; }
    engine::Slider* Slider() const { return slider.Get(); }
    engine::GameObject* MaxObject() const { return maxObject.Get(); }
    // What the level gives now and next ("carry 10, next 15"); optional.
    engine::Text* EffectText() const { return effectText.Get(); }
    const engine::Material* GrayMaterial() const { return grayMaterial; }

    // A disabled button ignores presses; every image of the button turns gray.
    void SetCanBuyStatus(bool canBuy);

    template <class F> static void Fields(F& f) {
        f("PriceText", &UpgradeButtonComponent::priceText);
        f("LevelText", &UpgradeButtonComponent::levelText);
        f("Button", &UpgradeButtonComponent::button);
        f("Type", &UpgradeButtonComponent::type);
        f("Slider", &UpgradeButtonComponent::slider);
        f("MaxObject", &UpgradeButtonComponent::maxObject);
        f("GrayMaterial", &UpgradeButtonComponent::grayMaterial);
        f("EffectText", &UpgradeButtonComponent::effectText);
    }

private:
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Button> button;
    EUpgradeType type = EUpgradeType::PlayerCapacity;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> maxObject;
    const engine::Material* grayMaterial = nullptr;
    engine::Ref<engine::Text> effectText;
};
