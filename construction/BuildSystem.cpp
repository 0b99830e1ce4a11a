#include "construction/BuildSystem.h"

#include "construction/BuildComponent.h"
#include "construction/Purchase.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Required.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "interface/BrindleHelper.h"
#include "model/BuildConfig.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"

#include <algorithm>
#include <sstream>

// Zones are subscribed first, then each one is brought in line with the player's data.
void BuildSystem::OnInit() {
    SubscribeZones();
    CheckBuilds();
}

void BuildSystem::CheckBuilds() {
    // A copy: unlocking hides and shows zones but never changes the list.
    const auto zones = game->buildComponents;
    for (const auto& zone : zones) {
        if (BuildComponent* build = zone.Get()) {
            CheckBuild(*build, false);
        }
    }
}

void BuildSystem::CheckBuild(BuildComponent& build, bool needAnimate) {
    // Every branch that raises a zone subtracts its energy, so this guard keeps a second check
    // from subtracting it twice.
    if (build.IsBuild) {
        return;
    }
    const EObjectType type = build.Type();
    const BuildConfig& cfg = *game->buildDict.at(type);
    BuildObjectData& data = player->buildData.GetObjectData(type);

    // Already built in the player's data: the zone is raised again without the event, haptics or
    // EnergySignal of a fresh purchase.
    if (data.IsBuild()) {
        build.Build(needAnimate);
        game->spendEnergy -= cfg.SubtractEnergy;
        CheckNextUnlockBuilds(build);
        return;
    }
    if (build.BuildImmediately) {
        data.Build();
        build.Build(needAnimate);
        game->spendEnergy -= cfg.SubtractEnergy;
        engine::SignalHub::Get<ActivateWireSignal>().Dispatch(type, false);
        return;
    }
    // Refreshed before the price test, so the label shows the full amount when the last payment
    // arrives.
    UpdateBuildFiller(build);
    // A price of 0 is met with nothing paid, so such a zone is raised at its first check.
    if (data.Current() >= cfg.BuildPrice) {
        data.Build();
        game->spendEnergy -= cfg.SubtractEnergy;
        Event(type);
        engine::Haptics::MediumImpact();
        engine::SignalHub::Get<EnergySignal>().Dispatch(type);
        build.Build(needAnimate);
    }
    // Runs whether or not the price was met: while this zone is unpaid, the call hides its
    // dependants.
    CheckNextUnlockBuilds(build);
}

void BuildSystem::UpdateBuildFiller(BuildComponent& build) {
    BuildObjectData& data = player->buildData.GetObjectData(build.Type());
    if (data.IsBuild()) {
        return;
    }
    const BuildConfig& cfg = *game->buildDict.at(build.Type());
    build.UpdateFiller(data.Current(), cfg.BuildPrice, game->resourcesDict.at(cfg.ResourceType)->Sprite);
}

ZoneFillerComponent& BuildSystem::FillerOf(BuildComponent& build) {
    return build.Filler();
}

bool BuildSystem::CanFill(BuildComponent& build) {
    const BuildConfig& cfg = *game->buildDict.at(build.Type());
    return player->resourcesData.GetRes(cfg.ResourceType).Res() > 0;
}

std::string BuildSystem::Missing(BuildComponent& build) {
    return "Bring " + ResourceWord(game->buildDict.at(build.Type())->ResourceType);
}

// The flag goes up before the routine starts, because the routine reads it after its first
// payment.
void BuildSystem::Filled(BuildComponent& build) {
    _playerInZone = true;
    StartRoutine(SpendResourcesRoutine(engine::Ref<BuildComponent>(build)));
}

// One flag for all zones: leaving any zone stops the payment.
void BuildSystem::Left(BuildComponent& /*build*/) {
    _playerInZone = false;
}

// The zone must exist when this starts, as its type is read at once; after that it may vanish
// during any wait. Progress and resource counter belong to the player's data, not to the zone.
engine::Routine BuildSystem::SpendResourcesRoutine(engine::Ref<BuildComponent> zone) {
    const BuildConfig& cfg = *game->buildDict.at(zone->Type());
    Resource& counter = player->resourcesData.GetRes(cfg.ResourceType);
    if (counter.Res() <= 0) {
        co_return;
    }
    BuildObjectData& data = player->buildData.GetObjectData(cfg.ObjectType);
    while (true) {
        const int price = cfg.BuildPrice;
        const int current = data.Current();
        const int step = Step(spendModifier, price);
        // Pays a step, but no more than is still owed or held. At price 50 and modifier 0.25 the
        // step is 12, so the payments are 12, 12, 12, 12 and 2; with only 5 held, it pays 5 and
        // stops.
        int amount = std::min(price - current, step);
        if (counter.Res() < amount) {
            amount = counter.Res();
        }
        // The amount never exceeds what is held, so the payment always goes through.
        BuildComponent* build = zone.Get();
        Purchase(
            *player, *game, Price{cfg.ResourceType, amount},
            [&] {
                // Progress is added before the check, so the payment that reaches the price also
                // raises the building.
                data.Add(amount);
                if (build != nullptr) {
                    CheckBuild(*build, true);
                }
            },
            SpentPieces{build != nullptr ? &build->transform() : nullptr, 1, game->resourceContainer.Get()});
        if (build == nullptr) {
            co_return;
        }
        // Tested after paying, so entering a zone with resources in hand pays at least one step.
        if (data.Current() >= price || counter.Res() < 1 || !_playerInZone) {
            co_return;
        }
        co_await engine::WaitForSeconds{0.03f};
    }
}

// The fraction is cut off: 0.25 of 50 gives 12, and 0.25 of 3 gives 0, a step with which the
// payment would never advance.
int BuildSystem::Step(float spendModifier, int price) {
    return static_cast<int>(spendModifier * static_cast<float>(price));
}

// Reports zones whose step comes out as 0, using the same Step function as the payment so that the
// two agree. Prices of 0 or less are skipped, since they need no payment.
void BuildSystem::CheckContent(const BuildSystem& system, engine::ReadContext& ctx) {
    const auto configs = ctx.content.AssetsOfType<BuildConfig>();
    for (const BuildComponent* zone : ctx.scene.FindObjectsOfType<BuildComponent>(true)) {
        for (const BuildConfig* cfg : configs) {
            if (cfg->ObjectType != zone->Type() || cfg->BuildPrice <= 0 ||
                Step(system.spendModifier, cfg->BuildPrice) > 0) {
                continue;
            }
            std::ostringstream why;
            why << "build zone \"" << zone->gameObject().name << "\" (" << EnumName(zone->Type())
                << ") could never be paid: its price " << cfg->BuildPrice << " (" << cfg->id
                << ") at spendModifier " << system.spendModifier << " makes steps of 0";
            ctx.Attempt([&] { ctx.FailAt(zone->gameObject(), why.str()); });
        }
    }
}

// Reaches direct dependants only. Every zone's type needs an entry in buildDict, because at throws
// for a missing key.
void BuildSystem::CheckNextUnlockBuilds(BuildComponent& build) {
    const EObjectType type = build.Type();
    const auto zones = game->buildComponents;
    for (const auto& ref : zones) {
        BuildComponent* dependant = ref.Get();
        if (dependant == nullptr || game->buildDict.at(dependant->Type())->DependenceType != type) {
            continue;
        }
        const bool open = player->buildData.GetObjectData(type).IsBuild();
        dependant->Status(open);
        if (open) {
            engine::SignalHub::Get<ActivateWireSignal>().Dispatch(dependant->Type(), false);
        }
    }
}

void BuildSystem::Event(EObjectType type) {
    std::string name;
    if (CountedMillNumber(type) != 0) {
        name = "build_mill_" + std::to_string(++player->millCount);
    } else if (CountedHouseNumber(type) != 0) {
        name = "build_house_" + std::to_string(++player->incomeCount);
    } else if (type == EObjectType::Exchanger1) {
        ++player->incomeCount;
        name = "build_shop";
    } else if (type == EObjectType::PlayerUpgrade1) {
        ++player->incomeCount;
        name = "build_upgrades";
    } else if (type == EObjectType::Elevator) {
        ++player->incomeCount;
        name = "build_elevator";
    } else {
        return;
    }
    BrindleHelper::Instance().CustomEvent(name);
}
