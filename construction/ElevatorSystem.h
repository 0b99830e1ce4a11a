#pragma once
// Rides the player between the lower area and the plateau on the powered
// elevator's platform; rides alternate up and down.
#include "construction/PadSystem.h"
#include "engine/audio/Sound.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/GameSystem.h"

class ElevatorComponent;

class ElevatorSystem : public PadSystem<ElevatorComponent, Corvel::GameSystem> {
public:
    float yValueUp = 19;
    float speed = 5;

    void OnInit() override;
    void OnFixedUpdate() override;

    bool IsMoving() const { return _needMove; }

    template <class F> static void Fields(F& f) {
        f("yValueUp", &ElevatorSystem::yValueUp);
        f("speed", &ElevatorSystem::speed);
    }

private:
    ZoneFillerComponent& FillerOf(ElevatorComponent& elevator) override;
    bool CanFill(ElevatorComponent& elevator) override;
    std::string Missing(ElevatorComponent& elevator) override;
    void Filled(ElevatorComponent& elevator) override;
    void Move(ElevatorComponent& elevator);

    // Every launch assumes the platform stands at its lower stop.
    bool _isDown = true;
    bool _needMove = false;
    engine::LoopId rideSound;
    engine::Ref<ElevatorComponent> _elevator;
    engine::Vec3 _targetPos{0};
};
