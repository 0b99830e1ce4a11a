#pragma once
// Fills the scene registry at the start of the game, connects the HUD
// counters, and records the first launch once in the life of the save.
#include "engine/core/Routine.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"

#include <vector>

class BuildConfig;
class ResourceConfig;

class InitGameSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    std::vector<const BuildConfig*> buildConfigs;
    std::vector<const ResourceConfig*> resourceConfigs;

    void OnInit() override;

    template <class F> static void Fields(F& f) {
        f("buildConfigs", &InitGameSystem::buildConfigs);
        f("resourceConfigs", &InitGameSystem::resourceConfigs);
    }

private:
    engine::Routine FirstLaunch();
};
