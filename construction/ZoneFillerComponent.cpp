/*
 * Copies the local rotation into the world rotation, cancelling the parent's turn.
 */
#include "construction/ZoneFillerComponent.h"

#include "engine/core/Transform.h"

void ZoneFillerComponent::Start() {
    transform().SetRotation(transform().localRotation());
}
