/*
 * Each update hands the guide arrow's current target to the screen-edge indicator.
 */
#include "progression/GuideTargetIndicator.h"

#include "engine/core/Transform.h"
#include "progression/SideArrowScreenComponent.h"
#include "progression/TutorialArrowComponent.h"

void GuideTargetIndicator::Update() {
    SideArrowScreenComponent* side = indicator.Get();
    if (side == nullptr) {
        return;
    }
    const TutorialArrowComponent* arrow = guide.Get();
    // A missing arrow clears the target, just like an arrow without one.
    side->Target.Reset(arrow != nullptr ? arrow->Target() : nullptr);
}
