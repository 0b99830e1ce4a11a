#pragma once
// Sells the helper miner of each finished, powered income building on its
// pad; bought helpers are shown and join the miners.
#include "construction/PadSystem.h"
#include "construction/Purchase.h"
#include "framework/GameSystem.h"
#include "model/GameEnums.h"

class HelpersConfig;
class BuyHelperComponent;
class HelperComponent;
class IncomeComponent;
class PriceZoneFillerComponent;

class BuyHelperSystem : public PadSystem<BuyHelperComponent, Corvel::GameSystem> {
public:
    const HelpersConfig* helpersConfig = nullptr;

    void OnInit() override;

    template <class F> static void Fields(F& f) { f("helpersConfig", &BuyHelperSystem::helpersConfig); }

private:
    ZoneFillerComponent& FillerOf(BuyHelperComponent& pad) override;
    bool CanFill(BuyHelperComponent& pad) override;
    std::string Missing(BuyHelperComponent& pad) override;
    void Filled(BuyHelperComponent& pad) override;
    void ResourceListener(EResourceType type);
    void BuildListener(EObjectType type);
    void CheckAll();
    void CheckHelper(EObjectType type);
    IncomeComponent* IncomeOfType(EObjectType type) const;
    void ShowBought(BuyHelperComponent& pad, PriceZoneFillerComponent& filler, HelperComponent& helper);
    void HideOffered(HelperComponent& helper, EObjectType type);
    void ShowPrice(const IncomeComponent& income, PriceZoneFillerComponent& filler, const std::string& name);
    void BuyHelper(IncomeComponent& income);
    void Event(EObjectType type);
    const HelpersConfig& Config() const;
    IncomeComponent& IncomeOf(BuyHelperComponent& pad);
    Price PriceOf(const IncomeComponent& income) const;
};
