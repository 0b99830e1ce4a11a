#include "progression/UpgradeButtonComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "model/Required.h"

void UpgradeButtonComponent::SetCanBuyStatus(bool canBuy) {
    engine::Button& target =
        Required(button.Get(), "UpgradeButtonComponent '" + gameObject().name + "' Button");
    target.SetEnabled(canBuy);
    const engine::Material* material = canBuy ? nullptr : grayMaterial;
    for (engine::Image* image : target.gameObject().GetComponentsInChildren<engine::Image>(true)) {
        image->material = material;
    }
}
