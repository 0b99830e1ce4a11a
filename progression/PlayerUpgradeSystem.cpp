#include "progression/PlayerUpgradeSystem.h"

#include "construction/Purchase.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/services/Haptics.h"
#include "engine/signals/SignalHub.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/BrindleHelper.h"
#include "model/ConfigMath.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/PlayerData.h"
#include "model/UpgradeConfig.h"
#include "player/PlayerComponent.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/UpgradeButtonComponent.h"

#include <stdexcept>

namespace {

constexpr const char* UpgradeWindow = "PlayerUpgrades";

} // namespace

void PlayerUpgradeSystem::OnInit() {
    SubscribeZones();
    screen->OnClickClose.Subscribe([this] { HideUpgradesWindow(); });
    // The handler takes the row's type by value, so a click needs no row reference. The result of
    // CheckCanBuy is dropped because the buying happens inside it.
    for (const auto& rowRef : screen->UpgradeButtonList()) {
        UpgradeButtonComponent& row =
            engine::Required(rowRef.Get(), "UpgradeUIScreen upgradeButtonList entry");
        const EUpgradeType type = row.Type();
        engine::Required(row.Button(), "UpgradeButtonComponent '" + row.gameObject().name + "' Button")
            .onClick.AddListener([this, type] { CheckCanBuy(type, true); });
    }
}

// Null entries are skipped and the first config of a type wins. A type without a config throws,
// since there is nothing a reference could point to.
const UpgradeConfig& PlayerUpgradeSystem::ConfigOf(EUpgradeType type) const {
    for (const UpgradeConfig* config : upgradeConfigs) {
        if (config != nullptr && config->Type == type) {
            return *config;
        }
    }
    throw std::out_of_range("PlayerUpgradeSystem has no upgrade config of type " + EnumName(type));
}

ZoneFillerComponent& PlayerUpgradeSystem::FillerOf(PlayerUpgradeComponent& building) {
    return engine::Required(building.ZoneFiller.Get(), "PlayerUpgradeComponent ZoneFiller");
}

// A building without power ignores the player.
bool PlayerUpgradeSystem::CanFill(PlayerUpgradeComponent& building) {
    return building.HaveEnergy;
}

std::string PlayerUpgradeSystem::Missing(PlayerUpgradeComponent& /*building*/) {
    return "Needs power";
}

void PlayerUpgradeSystem::Filled(PlayerUpgradeComponent& /*building*/) {
    OpenUpgradesWindow();
}

// Every exit hides the window, whether it was open or not.
void PlayerUpgradeSystem::Left(PlayerUpgradeComponent& /*building*/) {
    HideUpgradesWindow();
}

// The window holds the player through the shared window turns, not through
// canMove: closing it must not free a player another window or a tour holds.
void PlayerUpgradeSystem::OpenUpgradesWindow() {
    // The turn may come later, behind another window, so the callback holds a Ref and does nothing
    // if the system is gone by then.
    game->windows.Open(UpgradeWindow, [self = engine::Ref<PlayerUpgradeSystem>(this)] {
        if (PlayerUpgradeSystem* live = self.Get()) {
            live->screen->Show();
            live->UpdateWindow();
        }
    });
}

void PlayerUpgradeSystem::HideUpgradesWindow() {
    if (!game->windows.IsShown(UpgradeWindow)) {
        game->windows.Closed(UpgradeWindow); // still waiting: it never opens
        screen->Hide(true, {});
        return;
    }
    // The turn is given back only when the hide reports its end, so the next window waits for this
    // one to go. The Ref guards the raw this, which the system may not outlive.
    engine::Ref<engine::Object> alive(*this);
    screen->Hide(true, [this, alive] {
        if (alive.Get() != nullptr) {
            game->windows.Closed(UpgradeWindow);
        }
    });
}

void PlayerUpgradeSystem::UpdateWindow() {
    for (const auto& rowRef : screen->UpgradeButtonList()) {
        UpgradeButtonComponent& row =
            engine::Required(rowRef.Get(), "UpgradeUIScreen upgradeButtonList entry");
        const UpgradeConfig& config = ConfigOf(row.Type());
        const int level = player->upgradeData.GetLevel(row.Type());
        const std::string name = "UpgradeButtonComponent '" + row.gameObject().name + "' ";
        engine::Slider& bar = engine::Required(row.Slider(), name + "Slider");
        bar.SetMaxValue(static_cast<float>(config.MaxLevel));
        bar.SetValue(static_cast<float>(level));
        engine::Required(row.LevelText(), name + "LevelText").SetText("Level " + std::to_string(level + 1));
        engine::Required(row.PriceText(), name + "PriceText").SetText(std::to_string(config.GetPrice(level)));
        engine::Required(row.MaxObject(), name + "MaxObject").SetActive(level >= config.MaxLevel - 1);
        row.SetCanBuyStatus(CheckCanBuy(row.Type(), false));
        if (engine::Text* effect = row.EffectText()) {
            effect->SetText(EffectText(config, level));
        }
    }
}

// The row's promise in the player's words: what the level holds now and what the next one gives.
std::string PlayerUpgradeSystem::EffectText(const UpgradeConfig& config, int level) {
    const std::string what = config.Type == EUpgradeType::PlayerSpeed ? "speed " : "carry ";
    const auto value = [&config](int at) {
        const float v = config.GetValue(at);
        return config.Type == EUpgradeType::PlayerSpeed ? config_math::FloatText(v)
                                                        : std::to_string(static_cast<int>(v));
    };
    if (level >= config.MaxLevel - 1) {
        return what + value(level) + " (top level)";
    }
    return what + value(level) + ", next " + value(level + 1);
}

// Levels count from zero and the last one is MaxLevel - 1. With MaxLevel 5, level 3 can still be
// bought up to 4, while level 4 is refused whatever the money. With needBuy false this is a plain
// query; the result is worked out before any purchase.
bool PlayerUpgradeSystem::CheckCanBuy(EUpgradeType type, bool needBuy) {
    const UpgradeConfig& config = ConfigOf(type);
    const int level = player->upgradeData.GetLevel(type);
    const int price = config.GetPrice(level);
    const bool canBuy =
        level < config.MaxLevel - 1 && player->resourcesData.CanPay(EResourceType::Money, price);
    if (canBuy && needBuy) {
        Buy(type, price);
    }
    return canBuy;
}

void PlayerUpgradeSystem::Buy(EUpgradeType type, int price) {
    // Player upgrades throw no pieces.
    Purchase(
        *player, *game, Price{EResourceType::Money, price},
        [this, type] { player->upgradeData.AddLevel(type); }, SpentPieces{},
        [this, type] {
            const int shownLevel = player->upgradeData.GetLevel(type) + 1;
            BrindleHelper::Instance().CustomEvent("upgrade" + EnumName(type) + "_lvl" +
                                                  std::to_string(shownLevel));
            UpdateWindow();
            // The character shows what was bought.
            if (PlayerComponent* character = game->playerComponent.Get()) {
                character->PlayerUpgradeEffect();
            }
            engine::Haptics::MediumImpact();
            engine::PlaySound("upgrade.buy");
            engine::SignalHub::Get<UpgradeSignal>().Dispatch(type);
        });
}
