#pragma once
// Sells the helper miner of each finished, powered income building on its
// pad; bought helpers are shown and join the miners.
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

class HelpersConfig;
class IncomeComponent;

class BuyHelperSystem : public Corvel::GameSystem {
public:
    const HelpersConfig* helpersConfig = nullptr;

    void OnInit() override;

    template <class F> static void Fields(F& f) { f("helpersConfig", &BuyHelperSystem::helpersConfig); }

private:
    void EnterZone(engine::Transform& other);
    void ExitZone(engine::Transform& other);
    void ResourceListener(EResourceType type);
    void BuildListener(EObjectType type);
    void CheckAll();
    void CheckHelper(EObjectType type);
    void BuyHelper(IncomeComponent& income);
    void Event(EObjectType type);
    const HelpersConfig& Config() const;
};
