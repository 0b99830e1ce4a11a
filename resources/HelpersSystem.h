#pragma once
// Drives every bought helper: out to the closest free place of its kind
// while the player has room, back home when the player is full.
#include "framework/GameSystem.h"

class HelperComponent;
class MiningPlaceComponent;

class HelpersSystem : public Corvel::GameSystem {
public:
    void OnUpdate() override;

private:
    MiningPlaceComponent* FindClosestPlace(const HelperComponent& helper) const;
    void SetDestination(HelperComponent& helper, const MiningPlaceComponent& place) const;
    void Work(HelperComponent& helper) const;
    // Picks the closest free place of its kind and heads there, if there is one.
    void SetOut(HelperComponent& helper) const;
};
