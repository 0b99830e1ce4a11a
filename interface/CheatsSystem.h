#pragma once
// Testing aid, off unless switched on in the scene: the HUD's cheats button
// or Space grants `count` of every resource, C empties them all.
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"

class CheatsSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    bool activate = false;
    int count = 100;

    void OnInit() override;
    void OnUpdate() override;

    void Add();
    void ClearPlayerRes();

    template <class F> static void Fields(F& f) {
        f("activate", &CheatsSystem::activate);
        f("count", &CheatsSystem::count);
    }
};
