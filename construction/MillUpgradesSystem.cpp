#include "construction/MillUpgradesSystem.h"

#include "construction/BuildExtension.h"
#include "construction/BuildPartComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "interface/BrindleHelper.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"

#include <iterator>
#include <string>

namespace {

// Prefers the link the pad sets on its mill when it wakes, and searches the mill's children only
// while that link is empty.
MillUpgradeComponent* PadOf(MillComponent& mill) {
    if (MillUpgradeComponent* pad = mill.MillUpgrade.Get()) {
        return pad;
    }
    return mill.gameObject().GetComponentInChildren<MillUpgradeComponent>(true);
}

} // namespace

void MillUpgradesSystem::OnInit() {
    SubscribeZones();
    // The listener is registered with the life token, which ties it to this system's lifetime, as
    // the lambda captures this.
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [this](EResourceType type) { CheckMillsUpgrades(type); }, LifeToken());
    // Sets up the pads at once instead of leaving them unpainted until the first resource change.
    CheckMillsUpgrades(EResourceType::Money);
    UpdateAllMills();
}

const MillUpgradesConfig& MillUpgradesSystem::Config() const {
    return engine::Required(millUpgradesConfig, "MillUpgradesSystem millUpgradesConfig");
}

// A mill the configuration does not list is never offered an upgrade.
int MillUpgradesSystem::MaxLevel(EObjectType type) const {
    // With a maximum of 0 for an unlisted mill, NextPrice finds no price at any level from 0 up.
    const MillUpgrade* entry = Config().GetUpgrade(type);
    return entry != nullptr ? entry->maxLevel : 0;
}

// Goes over all pads whichever resource changed; the argument is not used. A pad with a next price
// gets its tag and tint, one without is taken out of play.
void MillUpgradesSystem::CheckMillsUpgrades(EResourceType /*changed*/) {
    for (const auto& ref : game->millComponents) {
        MillComponent* mill = ref.Get();
        MillUpgradeComponent* pad = mill != nullptr ? PadOf(*mill) : nullptr;
        if (pad == nullptr) {
            continue;
        }
        if (const std::optional<Price> price = NextPrice(mill->ObjectType)) {
            const bool canPay = player->resourcesData.CanPay(price->resource, price->amount);
            pad->UpdateFiller(canPay, price->amount, game->resourcesDict.at(price->resource)->Sprite);
        } else {
            PriceZoneFillerComponent& filler =
                engine::Required(pad->ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller");
            // A running scale tween would overwrite the zero scale set next, so it is removed
            // first.
            engine::Tweens().Kill(filler.transform());
            filler.transform().SetLocalScale(engine::Vec3{0});
            // Hiding the tag does not stop the trigger, so the collider is switched off as well.
            if (auto* collider = pad->gameObject().GetComponent<engine::Collider>()) {
                collider->SetEnabled(false);
            }
        }
    }
}

void MillUpgradesSystem::UpdateAllMills() {
    for (const auto& ref : game->millComponents) {
        MillComponent* mill = ref.Get();
        if (mill == nullptr) {
            continue;
        }
        const int saved = player->upgradeData.GetMillLevel(mill->ObjectType);
        // Levels count from 1, so a saved level of 0 shows nothing, and a saved 2 switches on the
        // parts of levels 1 and 2.
        for (int level = 1; level <= saved; ++level) {
            for (BuildPartComponent* part : mill->GetUpgradeParts(level)) {
                part->gameObject().SetActive(true);
            }
        }
    }
}

std::optional<Price> MillUpgradesSystem::NextPrice(EObjectType type) {
    const int level = player->upgradeData.GetMillLevel(type);
    // The price is looked up by the level already reached. With a maximum of 3, a mill at level 2
    // still gets a price and one at level 3 gets none.
    if (level >= MaxLevel(type)) {
        return std::nullopt;
    }
    Price price;
    price.amount = Config().GetPrice(type, level, price.resource);
    return price;
}

ZoneFillerComponent& MillUpgradesSystem::FillerOf(MillUpgradeComponent& pad) {
    return engine::Required(pad.ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller");
}

// Also guards a pad whose collider is still on at the top level.
bool MillUpgradesSystem::CanFill(MillUpgradeComponent& pad) {
    const std::optional<Price> price =
        NextPrice(engine::Required(pad.Mill.Get(), "MillUpgradeComponent Mill").ObjectType);
    // The empty price is tested first, because reading its fields would be undefined.
    return price && player->resourcesData.CanPay(price->resource, price->amount);
}

std::string MillUpgradesSystem::Missing(MillUpgradeComponent& pad) {
    const std::optional<Price> price =
        NextPrice(engine::Required(pad.Mill.Get(), "MillUpgradeComponent Mill").ObjectType);
    return price ? MissingText(*player, *price) : std::string{};
}

void MillUpgradesSystem::Filled(MillUpgradeComponent& pad) {
    UpgradeMill(pad);
}

void MillUpgradesSystem::UpgradeMill(MillUpgradeComponent& pad) {
    const EObjectType type = engine::Required(pad.Mill.Get(), "MillUpgradeComponent Mill").ObjectType;
    const std::optional<Price> price = NextPrice(type);
    // Asked again because the ring took time to fill, and the level may have reached its maximum
    // since CanFill.
    if (!price) {
        return;
    }
    Purchase(
        *player, *game, *price,
        [this, type] {
            // Raised before the signal is sent, so a listener that reads the mill level finds the
            // new one.
            player->upgradeData.AddMillLevel(type);
            engine::PlaySound("upgrade.buy");
            engine::SignalHub::Get<EnergySignal>().Dispatch(type);
            UpgradeEvent(type);
        },
        SpentPieces{&FillerOf(pad).transform()},
        [this, type, resource = price->resource] {
            // Must run after the level has been raised: UpdateMillModel reads it back to decide
            // which parts to drop, and the pads need it for the next price. The resource is
            // captured from the price that was paid.
            UpdateMillModel(type);
            CheckMillsUpgrades(resource);
        });
}

void MillUpgradesSystem::UpdateMillModel(EObjectType type) {
    for (const auto& ref : game->millComponents) {
        MillComponent* mill = ref.Get();
        if (mill == nullptr || mill->ObjectType != type) {
            continue;
        }
        const int reached = player->upgradeData.GetMillLevel(type);
        // Every reached level drops again, not only the new one.
        for (int level = 1; level <= reached; ++level) {
            // One routine is started per level: reaching level 3 starts three, for levels 1, 2 and
            // 3.
            StartRoutine(BuildExtension::BuildRoutine(type, engine::Ref<BuildingComponent>(mill), level, 0));
        }
        // Only the first mill of this type is rebuilt.
        return;
    }
}

// Water mills count first, then wind mills: upgrade_mill_1 .. upgrade_mill_6.
void MillUpgradesSystem::UpgradeEvent(EObjectType type) {
    if (const int number = CountedMillNumber(type)) {
        BrindleHelper::Instance().CustomEvent("upgrade_mill_" + std::to_string(number));
    }
}
