/*
 * Shows whether a row can be bought through its button and the images under it.
 */
#include "progression/UpgradeButtonComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void UpgradeButtonComponent::SetCanBuyStatus(bool canBuy) {
    engine::Button& target =
        engine::Required(button.Get(), "UpgradeButtonComponent '" + gameObject().name + "' Button");
    target.SetEnabled(canBuy);
    // Null takes the gray material off again, so the row recovers once it can be bought.
    const engine::Material* material = canBuy ? nullptr : grayMaterial;
    for (engine::Image* image : target.gameObject().GetComponentsInChildren<engine::Image>(true)) {
        image->material = material;
    }
}
