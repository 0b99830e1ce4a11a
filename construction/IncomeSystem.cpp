/*
 * Advances the timer of each powered house with room on its pile and adds a piece when the
 * interval is up. Entering a house with the player's zone trigger turns its whole pile into one
 * money reward and returns the pieces to the pool. The energy balance only matters at the moment a
 * piece is made, when the next interval is chosen.
 */
#include "construction/IncomeSystem.h"

#include "construction/IncomeComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/signals/SignalHub.h"
#include "framework/CollisionListener.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "player/PlayerComponent.h"
#include "resources/ResourceComponent.h"

namespace {

// At or above this balance the houses work faster.
constexpr int FastBalance = 25;
constexpr float FastDelay = 45.0f;
constexpr float SlowDelay = 60.0f;

} // namespace

void IncomeSystem::OnInit() {
    Corvel::CollisionListener& listener = PlayerComponent::ZoneListener(game->playerComponent);
    listener.SubscribeTriggerEnter(*this, &IncomeSystem::TryGetIncome);
}

float IncomeSystem::GetIncomeDelay() const {
    return game->resultEnergy >= FastBalance ? FastDelay : SlowDelay;
}

void IncomeSystem::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    for (const auto& ref : game->incomeComponents) {
        IncomeComponent* income = ref.Get();
        // A house without power or with a full pile keeps its timer where it stands, and continues
        // from there later instead of starting over.
        if (income == nullptr || !income->HaveEnergy || income->IsFull()) {
            continue;
        }
        if (income->IncomeTime <= income->CurrentTime) {
            // Chosen once per piece: a balance that rises from 24 to 25 shortens the next interval
            // from 60 to 45 seconds, while the one already running keeps its length.
            income->IncomeTime = GetIncomeDelay();
            income->CurrentTime = 0;
            income->AddMoney();
        }
        income->CurrentTime += dt;
        income->UpdateFill();
    }
}

void IncomeSystem::TryGetIncome(engine::Transform& other) {
    IncomeComponent* income = other.gameObject().GetComponent<IncomeComponent>();
    if (income == nullptr || !income->HaveMoney()) {
        return;
    }
    const std::vector<ResourceComponent*> pieces = income->GetMoney();
    // Three pieces at 10 money each give 30. The reward comes from the number of pieces alone.
    const int amount = incomeMoneyCount * static_cast<int>(pieces.size());
    engine::SignalHub::Get<AddResourceSignal>().Dispatch(
        ResourceAddData(income->transform().position(), amount, EResourceType::Money, true, true,
                        engine::Ref<engine::Transform>(screen->FlyParent())),
        false);
    engine::SignalHub::Get<ShowInfoSignal>().Dispatch(amount);
    auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
    // The pieces have already left the pile through GetMoney, so they are given back to the pool
    // here; otherwise they would stay in the scene with no owner.
    for (ResourceComponent* piece : pieces) {
        if (piece != nullptr) {
            pool.Despawn(*piece);
        }
    }
}
