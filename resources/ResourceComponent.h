#pragma once
// One pooled piece of wood, stone or money. Its collider is what the
// player's pickup trigger meets; it is switched off while the piece flies.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

namespace engine {
class Animator;
class Collider;
class ParticleEffect;
} // namespace engine

class ResourceComponent : public engine::Component {
public:
    EResourceType Type() const { return type; }
    // Idle animation while lying on the ground; may be empty.
    engine::Animator* AnimationController() const { return animationController.Get(); }
    engine::ParticleEffect* TakeEffect() const { return takeEffect.Get(); }
    engine::Collider* Coll() const { return coll.Get(); }

    // Both tolerate a piece without the optional parts.
    void SetColliderEnabled(bool on) const;
    void SetAnimationEnabled(bool on) const;

    template <class F> static void Fields(F& f) {
        f("resourceType", &ResourceComponent::type); // "type" names the component in content
        f("animationController", &ResourceComponent::animationController);
        f("takeEffect", &ResourceComponent::takeEffect);
        f("coll", &ResourceComponent::coll);
    }

private:
    EResourceType type = EResourceType::Tree;
    engine::Ref<engine::Animator> animationController;
    engine::Ref<engine::ParticleEffect> takeEffect;
    engine::Ref<engine::Collider> coll;
};
