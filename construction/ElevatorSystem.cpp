#include "construction/ElevatorSystem.h"

#include "construction/BuildComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/ElevatorComponent.h"
#include "construction/FillZoneExtension.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "model/GameData.h"
#include "player/PlayerComponent.h"
#include "player/PlayerGroundComponent.h"

namespace {

// Closer than this to the target counts as arrived, which avoids an exact comparison of floats.
constexpr float ArrivalDistance = 0.1f;

} // namespace

void ElevatorSystem::OnInit() {
    SubscribeZones();
}

ZoneFillerComponent& ElevatorSystem::FillerOf(ElevatorComponent& elevator) {
    return engine::Required(elevator.ZoneFiller.Get(), "ElevatorComponent ZoneFiller");
}

bool ElevatorSystem::CanFill(ElevatorComponent& /*elevator*/) {
    // Only the first live elevator zone is asked; if it has no building yet, the answer is no.
    const BuildingComponent* building = nullptr;
    for (const auto& zone : game->buildComponents) {
        if (const BuildComponent* z = zone.Get(); z != nullptr && z->Type() == EObjectType::Elevator) {
            building = z->BuildingObject.Get();
            break;
        }
    }
    // Without an elevator zone there is no building to power the ride.
    return building != nullptr && building->HaveEnergy;
}

std::string ElevatorSystem::Missing(ElevatorComponent& /*elevator*/) {
    return "Needs power";
}

void ElevatorSystem::Filled(ElevatorComponent& elevator) {
    Move(elevator);
}

void ElevatorSystem::Move(ElevatorComponent& elevator) {
    engine::Transform& platform = engine::Required(elevator.Platform.Get(), "ElevatorComponent Platform");
    PlayerComponent& rider = *game->playerComponent;
    _elevator.Reset(&elevator);
    game->canMove = false;
    // The ground check is switched off for the ride and comes back on arrival, after the player is
    // detached.
    engine::Required(rider.GroundComponent(), "PlayerComponent groundComponent").NeedGrounded(false);
    rider.transform().SetParent(&platform, true);
    const engine::Vec3 ride{0, yValueUp, 0};
    // The target is relative to where the platform stands. With yValueUp 19, a platform at height
    // 2 rides to 21, and the next ride takes 19 off again.
    _targetPos = _isDown ? platform.position() + ride : platform.position() - ride;
    FillZoneExtension::ExitFillZone(FillerOf(elevator));
    _needMove = true;
    // Flipped at launch, so the next ride goes the other way.
    _isDown = !_isDown;
    // Ends a loop that may still be running before its id is overwritten; otherwise it could no
    // longer be stopped.
    engine::StopLoopSound(rideSound);
    rideSound = engine::StartLoopSound("elevator.ride");
}

void ElevatorSystem::OnFixedUpdate() {
    if (!_needMove) {
        return;
    }
    // Platform and player are looked up again in each step, as either can vanish during a ride.
    ElevatorComponent* elevator = _elevator.Get();
    engine::Transform* platform = elevator != nullptr ? elevator->Platform.Get() : nullptr;
    PlayerComponent* rider = game->playerComponent.Get();
    if (platform == nullptr || rider == nullptr) {
        // The platform is gone: give the player back its walk.
        _needMove = false;
        engine::StopLoopSound(rideSound);
        game->canMove = true;
        return;
    }
    // Scaling by the fixed step keeps the speed in units per second: at 5, a ride of 19 takes
    // about 3.8 seconds.
    const float step = speed * engine::Time::fixedDeltaTime();
    platform->SetPosition(engine::math::MoveTowards(platform->position(), _targetPos, step));
    if (glm::distance(platform->position(), _targetPos) < ArrivalDistance) {
        _needMove = false;
        engine::StopLoopSound(rideSound);
        engine::PlaySound("elevator.arrive");
        rider->transform().SetParent(nullptr, true);
        if (PlayerGroundComponent* ground = rider->GroundComponent()) {
            ground->NeedGrounded(true);
        }
        game->canMove = true;
    }
}
