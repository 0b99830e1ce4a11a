#include "construction/MillUpgradesSystem.h"

#include "construction/BuildExtension.h"
#include "construction/BuildPartComponent.h"
#include "construction/FillZoneExtension.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/SpendPieces.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "framework/CollisionListener.h"
#include "interface/BrindleHelper.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/MillUpgradesConfig.h"
#include "model/PlayerData.h"
#include "model/Required.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"

namespace {

constexpr float FillSeconds = 1.0f;

MillUpgradeComponent* PadOf(MillComponent& mill) {
    if (MillUpgradeComponent* pad = mill.MillUpgrade.Get()) {
        return pad;
    }
    return mill.gameObject().GetComponentInChildren<MillUpgradeComponent>(true);
}

} // namespace

void MillUpgradesSystem::OnInit() {
    Corvel::CollisionListener& listener = PlayerComponent::ZoneListener(game->playerComponent);
    listener.SubscribeTriggerEnter(*this, &MillUpgradesSystem::EnterZone);
    listener.SubscribeTriggerExit(*this, &MillUpgradesSystem::ExitZone);
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [this](EResourceType type) { CheckMillsUpgrades(type); }, LifeToken());
    CheckMillsUpgrades(EResourceType::Money);
    UpdateAllMills();
}

const MillUpgradesConfig& MillUpgradesSystem::Config() const {
    return Required(millUpgradesConfig, "MillUpgradesSystem millUpgradesConfig");
}

// A mill the configuration does not list is never offered an upgrade.
int MillUpgradesSystem::MaxLevel(EObjectType type) const {
    const MillUpgrade* entry = Config().GetUpgrade(type);
    return entry != nullptr ? entry->maxLevel : 0;
}

void MillUpgradesSystem::CheckMillsUpgrades(EResourceType /*changed*/) {
    for (const auto& ref : game->millComponents) {
        MillComponent* mill = ref.Get();
        MillUpgradeComponent* pad = mill != nullptr ? PadOf(*mill) : nullptr;
        if (pad == nullptr) {
            continue;
        }
        const int level = player->upgradeData.GetMillLevel(mill->ObjectType);
        if (level < MaxLevel(mill->ObjectType)) {
            EResourceType resource = EResourceType::Money;
            const int price = Config().GetPrice(mill->ObjectType, level, resource);
            const bool canPay = player->resourcesData.CanPay(resource, price);
            pad->UpdateFiller(canPay, price, game->resourcesDict.at(resource)->Sprite);
        } else {
            PriceZoneFillerComponent& filler =
                Required(pad->ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller");
            engine::Tweens().Kill(filler.transform());
            filler.transform().SetLocalScale(engine::Vec3{0});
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
        for (int level = 1; level <= saved; ++level) {
            for (BuildPartComponent* part : mill->GetUpgradeParts(level)) {
                part->gameObject().SetActive(true);
            }
        }
    }
}

void MillUpgradesSystem::EnterZone(engine::Transform& other) {
    auto* pad = other.gameObject().GetComponent<MillUpgradeComponent>();
    if (pad == nullptr) {
        return;
    }
    MillComponent& mill = Required(pad->Mill.Get(), "MillUpgradeComponent Mill");
    const int level = player->upgradeData.GetMillLevel(mill.ObjectType);
    // Also guards a pad whose collider is still on at the top level.
    if (level >= MaxLevel(mill.ObjectType)) {
        return;
    }
    EResourceType resource = EResourceType::Money;
    const int price = Config().GetPrice(mill.ObjectType, level, resource);
    if (!player->resourcesData.CanPay(resource, price)) {
        return;
    }
    engine::Ref<MillUpgradeComponent> padRef(*pad);
    FillZoneExtension::EnterFillZone(
        Required(pad->ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller"),
        [this, padRef] {
            if (MillUpgradeComponent* live = padRef.Get()) {
                UpgradeMill(*live);
            }
        },
        FillSeconds);
}

void MillUpgradesSystem::ExitZone(engine::Transform& other) {
    if (auto* pad = other.gameObject().GetComponent<MillUpgradeComponent>()) {
        FillZoneExtension::ExitFillZone(Required(pad->ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller"));
    }
}

void MillUpgradesSystem::UpgradeMill(MillUpgradeComponent& pad) {
    const EObjectType type = Required(pad.Mill.Get(), "MillUpgradeComponent Mill").ObjectType;
    const int level = player->upgradeData.GetMillLevel(type);
    EResourceType resource = EResourceType::Money;
    const int price = Config().GetPrice(type, level, resource);
    // The counter may have dropped during the fill; never upgrade on credit.
    if (level >= MaxLevel(type) || !player->resourcesData.TryPay(resource, price)) {
        return;
    }
    player->upgradeData.AddMillLevel(type);
    engine::PlaySound("upgrade.buy");
    engine::SignalHub::Get<EnergySignal>().Dispatch(type);
    UpgradeEvent(type);
    RequestGameSave();
    SpendPieces(*game, Required(pad.ZoneFiller.Get(), "MillUpgradeComponent ZoneFiller").transform(),
                resource);
    UpdateMillModel(type);
    CheckMillsUpgrades(resource);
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
            StartRoutine(BuildExtension::BuildRoutine(type, engine::Ref<BuildingComponent>(mill), level, 0));
        }
        return;
    }
}

void MillUpgradesSystem::UpgradeEvent(EObjectType type) {
    const char* name = nullptr;
    switch (type) {
    case EObjectType::WaterMill1:
        name = "upgrade_mill_1";
        break;
    case EObjectType::WaterMill2:
        name = "upgrade_mill_2";
        break;
    case EObjectType::WaterMill3:
        name = "upgrade_mill_3";
        break;
    case EObjectType::WindMill1:
        name = "upgrade_mill_4";
        break;
    case EObjectType::WindMill2:
        name = "upgrade_mill_5";
        break;
    case EObjectType::WindMill3:
        name = "upgrade_mill_6";
        break;
    default:
        return;
    }
    BrindleHelper::Instance().CustomEvent(name);
}
