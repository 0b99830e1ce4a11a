/*
 * Turns named animation events into effects on the place a character is working. A strike takes
 * one hit off the place, shakes it, announces the released pieces by signal, plays the sound and,
 * once the hits run out, starts recovery. Without a character, or without a current place for a
 * strike, an event has no effect.
 */
#include "resources/AnimationComponent.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "model/GameSignals.h"
#include "player/PlayerComponent.h"
#include "resources/MiningPlaceComponent.h"

void AnimationComponent::Start() {
    _character.Reset(gameObject().GetComponentInParent<CharacterComponent>());
}

// The parent lookup is repeated on each call until it finds a character, after which the stored
// Ref answers. The result can still be null, so callers check it.
CharacterComponent* AnimationComponent::Character() {
    // An event can come before the first frame has run Start.
    if (_character.Get() == nullptr) {
        Start();
    }
    return _character.Get();
}

bool AnimationComponent::OnAnimationEvent(const std::string& name) {
    if (name == "Axe") {
        Axe();
        return true;
    }
    if (name == "AxeEnd") {
        AxeEnd();
        return true;
    }
    return false;
}

void AnimationComponent::Axe() {
    CharacterComponent* character = Character();
    if (character == nullptr) {
        return;
    }
    MiningPlaceComponent* place = character->CurrentMiningPlace.Get();
    if (place == nullptr) {
        return;
    }
    place->Hits -= 1;
    place->UpdateView();

    engine::TweenService& tweens = engine::Tweens();
    engine::Transform& placeTransform = place->transform();
    // Comes before the new shake and punch so that quick strikes start from the rest pose and do
    // not build on a half-finished shake.
    tweens.Rewind(placeTransform);
    tweens.ShakeRotation(placeTransform, 0.15f, engine::Vec3{5, 0, 5}, engine::Random::Range(2, 7), 90, true);
    tweens.PunchScale(placeTransform, engine::Vec3{-0.2f}, 0.15f, 1, 1);

    const int count = place->GetSpawnCount();
    engine::SignalHub::Get<SpawnResourceSignal>().Dispatch(
        ResourceSpawnData(character, placeTransform.position(), place->ResourceType(), count));

    const bool isPlayer = dynamic_cast<PlayerComponent*>(character) != nullptr;
    // Helpers' strikes sound too, a little softer.
    engine::PlaySoundAt(place->ResourceType() == EResourceType::Stone ? "chop.stone" : "chop.wood",
                        placeTransform.position(), isPlayer ? 1.0f : 0.6f);
    if (isPlayer) {
        engine::Haptics::LightImpact();
    }
    // Checked after the signal, so the final strike still releases its pieces: with Hits at 1,
    // this call lowers it to 0, dispatches, and then starts recovery.
    if (place->Hits <= 0) {
        if (isPlayer) {
            engine::Haptics::MediumImpact();
        }
        place->SetState(EMiningState::Recovery, true);
    }
}

void AnimationComponent::AxeEnd() {
    CharacterComponent* character = Character();
    if (character == nullptr) {
        return;
    }
    if (engine::GameObject* trail = character->Trail()) {
        trail->SetActive(false);
    }
}
