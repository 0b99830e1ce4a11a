#pragma once
// Walks and turns the player under the HUD joystick each physics step, and
// drives the walking animation after the frame.
#include "engine/core/Math.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

class UpgradeConfig;

class PlayerMovementSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    bool needRotateTowards = false;
    // Radians per second, used only when turning gradually.
    float rotateSpeed = 6.0f;
    const UpgradeConfig* speedConfig = nullptr;

    float BaseMoveSpeed() const { return baseMoveSpeed; }

    void OnInit() override;
    void OnFixedUpdate() override;
    void OnLateUpdate() override;

    template <class F> static void Fields(F& f) {
        f("needRotateTowards", &PlayerMovementSystem::needRotateTowards);
        f("rotateSpeed", &PlayerMovementSystem::rotateSpeed);
        f("speedConfig", &PlayerMovementSystem::speedConfig);
    }

private:
    void UpdateValues(EUpgradeType type);
    void Move(engine::Vec2 joystickDirection, float deltaTime);
    void UpdateAnimation(bool canMove);

    float baseMoveSpeed = 0;
};
