/*
 * Links a pad to the income building above it on Awake, keeping a live link that is already set.
 */
#include "construction/BuyHelperComponent.h"

#include "construction/IncomeComponent.h"
#include "engine/core/GameObject.h"

void BuyHelperComponent::Awake() {
    if (IncomeComponent* income = Income(); income != nullptr && income->BuyHelper.Get() == nullptr) {
        income->BuyHelper.Reset(this);
    }
}

IncomeComponent* BuyHelperComponent::Income() const {
    return gameObject().GetComponentInParent<IncomeComponent>();
}
