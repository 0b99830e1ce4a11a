/*
 * Switches a piece's optional parts through their own SetEnabled, leaving the game object itself
 * as it is.
 */
#include "resources/ResourceComponent.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

void ResourceComponent::SetColliderEnabled(bool on) const {
    if (engine::Collider* c = coll.Get()) {
        c->SetEnabled(on);
    }
}

void ResourceComponent::SetAnimationEnabled(bool on) const {
    if (engine::Animator* a = animationController.Get()) {
        a->SetEnabled(on);
    }
}
