/*
 * Holds a mill still, with its effect hidden, from Init until Build marks it as standing and
 * switches both on. An empty effect or animator reference is skipped.
 */
#include "construction/MillComponent.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

void MillComponent::Init() {
    BuildingComponent::Init();
    if (engine::GameObject* effect = WorkEffect.Get()) {
        effect->SetActive(false);
    }
    if (engine::Animator* animator = AnimationController.Get()) {
        animator->SetEnabled(false);
    }
}

void MillComponent::Build() {
    IsBuild = true;
    if (engine::GameObject* effect = WorkEffect.Get()) {
        effect->SetActive(true);
    }
    if (engine::Animator* animator = AnimationController.Get()) {
        animator->SetEnabled(true);
    }
}
