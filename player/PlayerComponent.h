#pragma once
// The player's own character: its controller, the two trigger listeners
// through which it meets zones and pieces, the full marker and the gain label.
#include "engine/signals/Signal.h"
#include "player/CharacterComponent.h"

namespace engine {
class CharacterController;
class Text;
} // namespace engine

namespace Corvel {
class CollisionListener;
} // namespace Corvel

class PlayerGroundComponent;

class PlayerComponent : public CharacterComponent {
public:
    // Raised for each mission-relevant thing the player does; lost when nobody listens.
    engine::Signal<EMissionType> OnMissionProgression;

    engine::CharacterController* Controller() const { return controller.Get(); }
    PlayerGroundComponent* GroundComponent() const { return groundComponent.Get(); }
    Corvel::CollisionListener* CollisionListener() const { return collisionListener.Get(); }
    Corvel::CollisionListener* ResourceListener() const { return resourceListener.Get(); }

    // The listener the stand-still zone systems subscribe to; a lookup error
    // naming what is missing when the scene has no player or no listener.
    static Corvel::CollisionListener& ZoneListener(const engine::Ref<PlayerComponent>& player);
    engine::GameObject* FullObject() const { return fullObject.Get(); }
    engine::Text* InfoText() const { return infoText.Get(); }

    // The carried load is the saved wood and stone; money never counts. Pieces
    // already flying in from the ground hold their place, so nothing is
    // credited past the capacity.
    bool IsFree() const override { return GetSum() + IncomingPieces < Capacity; }
    int IncomingPieces = 0;
    int GetSum() const;
    void MissionProgression(EMissionType type) { OnMissionProgression.Dispatch(type); }

    template <class F> static void Fields(F& f) {
        CharacterComponent::Fields(f);
        f("controller", &PlayerComponent::controller);
        f("groundComponent", &PlayerComponent::groundComponent);
        f("collisionListener", &PlayerComponent::collisionListener);
        f("resourceListener", &PlayerComponent::resourceListener);
        f("fullObject", &PlayerComponent::fullObject);
        f("infoText", &PlayerComponent::infoText);
    }

private:
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<PlayerGroundComponent> groundComponent;
    engine::Ref<Corvel::CollisionListener> collisionListener;
    engine::Ref<Corvel::CollisionListener> resourceListener;
    engine::Ref<engine::GameObject> fullObject;
    engine::Ref<engine::Text> infoText;
};
