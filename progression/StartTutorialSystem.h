#pragma once
// Starts the tutorial runner of the scene shortly after the game begins.
#include "engine/core/Routine.h"
#include "framework/GameSystem.h"

class StartTutorialSystem : public Corvel::GameSystem {
public:
    static constexpr float StartDelay = 0.8f;

    void OnInit() override;

    template <class F> static void Fields(F&) {}

private:
    engine::Routine StartTutorial();
};
