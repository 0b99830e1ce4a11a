/*
 * Applies the capacity curve to the character and plays the upgrade feedback; the curve is
 * mandatory, while a missing model or particle effect is skipped.
 */
#include "player/CharacterComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/tween/TweenService.h"
#include "model/UpgradeConfig.h"

#include <stdexcept>

void CharacterComponent::SetCapacity(int level) {
    const UpgradeConfig& curve =
        engine::Required(capacityConfig, "CharacterComponent '" + gameObject().name + "' capacityConfig");
    // A curve value of 5.9 gives a capacity of 5, and the curve's floor of 0.1 gives 0.
    Capacity = static_cast<int>(curve.GetValue(level));
}

void CharacterComponent::PlayerUpgradeEffect() {
    if (engine::Transform* target = model.Get()) {
        engine::TweenService& tweens = engine::Tweens();
        tweens.Rewind(*target);
        tweens.PunchScale(*target, engine::Vec3{0.2f}, 0.15f, 1, 1);
    }
    if (engine::ParticleEffect* effect = upgradeEffect.Get()) {
        effect->Play();
    }
}
