#pragma once
// Shows the full marker while the player's load is at capacity and floats
// the "+N" gain label over the player.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

class PlayerInfoSystem : public Corvel::GameSystem {
public:
    void OnInit() override;

private:
    void UpdateFullObject(EResourceType type);
    void ShowInfo(int count);
};
