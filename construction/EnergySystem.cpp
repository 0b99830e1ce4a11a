/*
 * Works out the energy balance and decides which buildings get power. On an energy signal,
 * CalculateEnergy updates the total, the reward and the HUD, then CheckEnergyDependencies shares
 * out each mill's energy and tells buildings and wires the result. The two use different sums: the
 * HUD shows one balance for the whole game, while power is decided mill by mill. Saved build
 * records decide what counts as built, and the zones lead to the scene objects.
 */
#include "construction/EnergySystem.h"

#include "construction/BuildComponent.h"
#include "construction/MillComponent.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "model/BuildConfig.h"
#include "model/EnergyConfig.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"

void EnergySystem::OnInit() {
    _defaultColor = engine::Required(screen->EnergyText(), "the HUD energy text").color;
    // Taken before the first CalculateEnergy, so energy already in the save is not rewarded as a
    // new gain.
    _prevEnergy = GetMillsEnergy();
    // The listeners hold a Ref instead of a bare pointer and do nothing once the system is gone.
    engine::Ref<EnergySystem> self(this);
    auto& signal = engine::SignalHub::Get<EnergySignal>();
    // Balance first, then who is powered.
    signal.AddListener([self](EObjectType type) {
        if (EnergySystem* live = self.Get()) {
            live->CalculateEnergy(type);
        }
    });
    signal.AddListener([self](EObjectType type) {
        if (EnergySystem* live = self.Get()) {
            live->CheckEnergyDependencies(type);
        }
    });
    CheckEnergyDependencies(EObjectType::None);
    CalculateEnergy(EObjectType::None);
}

int EnergySystem::MillEnergy(EObjectType mill) {
    return engine::Required(energyConfig, "EnergySystem.energyConfig")
        .GetEnergy(mill, player->upgradeData.GetMillLevel(mill));
}

int EnergySystem::GetMillsEnergy() {
    int total = 0;
    // Unbuilt mills add nothing; built ones count with the energy of their current upgrade level.
    for (const Energy& entry : engine::Required(energyConfig, "EnergySystem.energyConfig").GetEnergies()) {
        if (player->buildData.GetObjectData(entry.objectType).IsBuild()) {
            total += MillEnergy(entry.objectType);
        }
    }
    return total;
}

void EnergySystem::CalculateEnergy(EObjectType type) {
    const int total = GetMillsEnergy();
    // spendEnergy is added, so it must be negative to lower the balance: 10 from mills and -4
    // spent show 6.
    game->resultEnergy = total + game->spendEnergy;
    if (total > _prevEnergy) {
        const int gain = total - _prevEnergy;
        // Stored before the signals go out, so a recalculation they cause does not pay the same
        // gain twice. It never goes down, so only a new highest total is rewarded: from 10 to 15
        // pays 5.
        _prevEnergy = total;
        engine::SignalHub::Get<ShowInfoSignal>().Dispatch(gain);
        // The reward flies from the building that sent the signal; without one, only the info
        // signal goes out.
        if (const BuildingComponent* building = FirstBuilding(type)) {
            engine::SignalHub::Get<AddResourceSignal>().Dispatch(
                ResourceAddData(building->transform().position(), gain, EResourceType::Money, true, true,
                                engine::Ref<engine::Transform>(screen->FlyParent())),
                true);
        }
    }
    UpdateScreenEnergy();
}

void EnergySystem::UpdateScreenEnergy() {
    engine::Text& label = engine::Required(screen->EnergyText(), "the HUD energy text");
    label.color = game->resultEnergy < 0 ? redColor : _defaultColor;
    label.SetText(std::to_string(game->resultEnergy));
    engine::TweenService& tweens = engine::Tweens();
    // A punch already running is left to finish, so quick updates do not pile up on the label's
    // scale.
    if (!tweens.IsTweening(label.transform())) {
        tweens.PunchScale(label.transform(), engine::Vec3{0.1f}, 0.1f, 1, 1);
    }
}

void EnergySystem::CheckEnergyDependencies(EObjectType /*type*/) {
    for (const Energy& entry : engine::Required(energyConfig, "EnergySystem.energyConfig").GetEnergies()) {
        if (!player->buildData.GetObjectData(entry.objectType).IsBuild()) {
            continue;
        }
        engine::SignalHub::Get<ActivateWireSignal>().Dispatch(entry.objectType, true);
        // Each mill has its own budget, and what one leaves over does not pass to the next.
        int budget = MillEnergy(entry.objectType);
        if (auto* mill = dynamic_cast<MillComponent*>(FirstBuilding(entry.objectType))) {
            if (engine::Text* label = mill->EnergyCountText.Get()) {
                label->SetText(std::to_string(budget));
            }
        }
        for (EObjectType consumer : entry.dependenceTypes) {
            if (!player->buildData.GetObjectData(consumer).IsBuild()) {
                continue;
            }
            // Consumers are served in list order. With a budget of 10 and costs of 4, 7 and 5, the
            // first leaves 6, the second is refused, and the third still fits and leaves 1.
            const int cost = game->buildDict.at(consumer)->SubtractEnergy;
            const bool ok = budget >= cost;
            if (ok) {
                budget -= cost;
            }
            // The wire is told the result even when the zone has no building object to connect.
            if (BuildingComponent* building = FirstBuilding(consumer)) {
                building->Connect(ok);
            }
            engine::SignalHub::Get<ActivateWireSignal>().Dispatch(consumer, ok);
        }
    }
}

// Stops at the first live zone of the type, so the result is null if that zone has no building.
// Callers have to test for it.
BuildingComponent* EnergySystem::FirstBuilding(EObjectType type) const {
    for (const auto& ref : game->buildComponents) {
        if (const BuildComponent* zone = ref.Get(); zone != nullptr && zone->Type() == type) {
            return zone->BuildingObject.Get();
        }
    }
    return nullptr;
}
