#pragma once
// Receives the swing clip's events on a character's animated object and
// lands the hit on the character's current place.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CharacterComponent;

class AnimationComponent : public engine::Component {
public:
    // The strike: one hit off the current place, pieces released.
    void Axe();
    // The swing is over: the trail goes out.
    void AxeEnd();

    void Start() override;
    bool OnAnimationEvent(const std::string& name) override;

    template <class F> static void Fields(F&) {}

private:
    CharacterComponent* Character();

    engine::Ref<CharacterComponent> _character;
};
