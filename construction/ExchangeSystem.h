#pragma once
// Sells wood and stone for money at a powered exchanger: waiting on its pad
// with something to sell stops the player and opens the HUD's sell window.
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

class ExchangeConfig;

class ExchangeSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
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
    void EnterZone(engine::Transform& other);
    void ExitZone(engine::Transform& other);
    void OpenWindow();
    void UpdateWindow();
    void FirstSale();
    int Held(EResourceType type);
    int Rate(EResourceType type) const;
};
