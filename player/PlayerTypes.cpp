/*
 * Puts the player's components and the two player systems into the framework's registries with one
 * call. The types to register are given as template arguments, components first and then systems,
 * so a new player type is added to one of these lists.
 */
#include "player/PlayerTypes.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CharacterController.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "framework/CollisionListener.h"
#include "framework/SystemRegistry.h"
#include "model/UpgradeConfig.h"
#include "player/CameraController.h"
#include "player/LookAtCameraComponent.h"
#include "player/PlayerComponent.h"
#include "player/PlayerGroundComponent.h"
#include "player/PlayerInfoSystem.h"
#include "player/PlayerMovementSystem.h"

void RegisterPlayerTypes() {
    Corvel::RegisterComponents<CharacterComponent, PlayerComponent, PlayerGroundComponent, CameraController,
                               LookAtCameraComponent>();
    Corvel::RegisterSystems<PlayerMovementSystem, PlayerInfoSystem>();
}
