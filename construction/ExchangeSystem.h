#pragma once
// Sells wood and stone for money at a powered exchanger: waiting on its pad
// with something to sell stops the player and opens the HUD's sell window.
#include "construction/PadSystem.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

class ExchangeConfig;
class ExchangerComponent;

class ExchangeSystem : public PadSystem<ExchangerComponent, Corvel::GameSystemWithScreen<GameUIScreen>> {
public:
    const ExchangeConfig* exchangeConfig = nullptr;
    int exchangeStep = 10;

    void OnInit() override;

    // Button handlers.
    void Exchange(EResourceType type);
    void ExchangeAll();
    void CloseWindow();

    template <class F> static void Fields(F& f) {
        f("exchangeConfig", &ExchangeSystem::exchangeConfig);
        f("exchangeStep", &ExchangeSystem::exchangeStep);
    }

private:
    ZoneFillerComponent& FillerOf(ExchangerComponent& exchanger) override;
    bool CanFill(ExchangerComponent& exchanger) override;
    std::string Missing(ExchangerComponent& exchanger) override;
    void Filled(ExchangerComponent& exchanger) override;
    void OpenWindow();
    void UpdateWindow();
    void PointHand();
    void FirstSale();
    int Held(EResourceType type);
    int Rate(EResourceType type) const;
};
