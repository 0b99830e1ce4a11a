#pragma once
// Counts down mined-out places and lets them grow back.
#include "framework/GameSystem.h"

class RecoveryMiningSystem : public Corvel::GameSystem {
public:
    void OnUpdate() override;
};
