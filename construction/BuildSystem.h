#pragma once
// Build zones: takes the player's resources step by step while they wait in
// an open zone, keeps partial payment in the saved record, raises finished
// buildings and opens the zones that wait for them.
#include "construction/PadSystem.h"
#include "engine/core/Routine.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

namespace engine {
class ReadContext;
} // namespace engine

class BuildComponent;

class BuildSystem : public PadSystem<BuildComponent, Corvel::GameSystemWithScreen<GameUIScreen>> {
public:
    // Fraction of the price paid per step.
    float spendModifier = 0.1f;

    void OnInit() override;

    template <class F> static void Fields(F& f) { f("spendModifier", &BuildSystem::spendModifier); }

    // What one step of payment takes from a zone of this price.
    static int Step(float spendModifier, int price);
    // A zone whose steps would take nothing could never be paid: refused at load, naming it.
    static void CheckContent(const BuildSystem& system, engine::ReadContext& ctx);

private:
    void CheckBuilds();
    void CheckBuild(BuildComponent& build, bool needAnimate);
    void UpdateBuildFiller(BuildComponent& build);
    ZoneFillerComponent& FillerOf(BuildComponent& build) override;
    bool CanFill(BuildComponent& build) override;
    std::string Missing(BuildComponent& build) override;
    void Filled(BuildComponent& build) override;
    void Left(BuildComponent& build) override;
    engine::Routine SpendResourcesRoutine(engine::Ref<BuildComponent> build);
    void CheckNextUnlockBuilds(BuildComponent& build);
    void Event(EObjectType type);

    bool _playerInZone = false;
};
