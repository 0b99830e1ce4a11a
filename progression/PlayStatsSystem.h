#pragma once
// Keeps the figures of the summary after the mission chain in the saved
// record: the game time played, and every gain of money (piles, rewards,
// sales, grants), whatever paid it.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

class PlayStatsSystem : public Corvel::GameSystem {
public:
    void OnInit() override;
    void OnUpdate() override;

    template <class F> static void Fields(F&) {}

private:
    void MoneyChanged(EResourceType type);

    // The money counter as last seen: each change signal adds what it rose by.
    int _money = 0;
};
