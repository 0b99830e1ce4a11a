#pragma once
// Powered income houses fill their money piles at a pace set by the energy
// balance; walking into a house takes its whole pile.
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"

namespace engine {
class Transform;
} // namespace engine

class IncomeSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    // Money per collected piece.
    int incomeMoneyCount = 10;

    void OnInit() override;
    void OnUpdate() override;

    // Seconds per piece at the current balance.
    float GetIncomeDelay() const;

    template <class F> static void Fields(F& f) { f("incomeMoneyCount", &IncomeSystem::incomeMoneyCount); }

private:
    void TryGetIncome(engine::Transform& other);
};
