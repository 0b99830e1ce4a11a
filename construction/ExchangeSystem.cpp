#include "construction/ExchangeSystem.h"

#include "construction/ExchangerComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/ExchangeConfig.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"

#include <algorithm>

namespace {

constexpr float WindowSeconds = 0.3f;
// Open, IsShown and Closed must all get this same key, since it is what ties them to one turn.
constexpr const char* SellWindow = "ExchangeSell";

} // namespace

void ExchangeSystem::OnInit() {
    SubscribeZones();
    const ExchangeSellWindow& window = screen->ExchangeWindow();
    engine::Required(window.closeButton.Get(), "ExchangeWindow closeButton").onClick.AddListener([this] {
        CloseWindow();
    });
    for (const ExchangeResource& row : window.exchanges) {
        // Copied out of the row so that each button's handler keeps its own resource after the
        // loop has moved on.
        const EResourceType type = row.type;
        engine::Required(row.sellButton.Get(), "ExchangeWindow sellButton of " + EnumName(type))
            .onClick.AddListener([this, type] { Exchange(type); });
    }
    engine::Required(window.allSellButton.Get(), "ExchangeWindow allSellButton").onClick.AddListener([this] {
        ExchangeAll();
    });
}

int ExchangeSystem::Held(EResourceType type) {
    return player->resourcesData.GetRes(type).Res();
}

int ExchangeSystem::Rate(EResourceType type) const {
    return engine::Required(exchangeConfig, "ExchangeSystem exchangeConfig").GetExchange(type);
}

ZoneFillerComponent& ExchangeSystem::FillerOf(ExchangerComponent& exchanger) {
    return engine::Required(exchanger.ZoneFiller.Get(), "ExchangerComponent ZoneFiller");
}

bool ExchangeSystem::CanFill(ExchangerComponent& exchanger) {
    if (!exchanger.HaveEnergy) {
        return false;
    }
    // Summed as long long so that several large int stocks cannot overflow. Money is left out
    // because it is what the goods are sold for: a player with 500 money and nothing else gets 0
    // here, and the ring does not start.
    long long goods = 0;
    for (EResourceType type : AllResourceTypes) {
        if (type != EResourceType::Money) {
            goods += Held(type);
        }
    }
    return goods > 0;
}

std::string ExchangeSystem::Missing(ExchangerComponent& exchanger) {
    return exchanger.HaveEnergy ? "Bring wood or stone" : "Needs power";
}

void ExchangeSystem::Filled(ExchangerComponent& /*exchanger*/) {
    // Held through the shared window turns: it waits while another window is up.
    game->windows.Open(SellWindow, [self = engine::Ref<ExchangeSystem>(this)] {
        // The turn may come long after the ring filled, so the reference is checked first and the
        // rows are computed now, from the stock of this moment.
        if (ExchangeSystem* live = self.Get()) {
            live->OpenWindow();
            live->UpdateWindow();
        }
    });
}

void ExchangeSystem::OpenWindow() {
    const ExchangeSellWindow& window = screen->ExchangeWindow();
    engine::GameObject& root = engine::Required(window.window.Get(), "ExchangeWindow window");
    root.transform().SetLocalScale(engine::Vec3{0});
    root.SetActive(true);
    engine::Tweens().Kill(root.transform());
    engine::Tweens().Scale(root.transform(), 1.0f, WindowSeconds);
    screen->DimMap(true, WindowSeconds);
    PointHand();
}

// Until the first sale the hand presses the sell button of a row whose
// resource the current mission does not need, so the lesson undoes no
// mission; with every held resource needed it shows nowhere.
void ExchangeSystem::PointHand() {
    engine::GameObject* hand = screen->ExchangeWindow().tutorHand.Get();
    if (hand == nullptr) {
        return;
    }
    engine::Button* sale = nullptr;
    for (const ExchangeResource& row : screen->ExchangeWindow().exchanges) {
        const auto& needed = game->missionResources;
        if (Held(row.type) > 0 && std::find(needed.begin(), needed.end(), row.type) == needed.end()) {
            sale = row.sellButton.Get();
            break;
        }
    }
    if (player->firstExchange && sale != nullptr) {
        // Under the button it points at, so it moves and scales with it.
        hand->transform().SetParent(&sale->transform(), false);
        hand->SetActive(true);
    } else {
        hand->SetActive(false);
    }
}

void ExchangeSystem::CloseWindow() {
    if (!game->windows.IsShown(SellWindow)) {
        game->windows.Closed(SellWindow); // still waiting: it never opens
        return;
    }
    engine::GameObject& root =
        engine::Required(screen->ExchangeWindow().window.Get(), "ExchangeWindow window");
    engine::Tweens().Kill(root.transform());
    screen->DimMap(false, WindowSeconds);
    engine::Ref<engine::Object> alive(*this);
    engine::Tweens().Scale(root.transform(), 0.0f, WindowSeconds).OnComplete([this, alive] {
        if (alive.Get() != nullptr) {
            game->windows.Closed(SellWindow);
        }
    });
}

void ExchangeSystem::UpdateWindow() {
    const ExchangeSellWindow& window = screen->ExchangeWindow();
    long long total = 0;
    for (const ExchangeResource& row : window.exchanges) {
        const int held = Held(row.type);
        const int rate = Rate(row.type);
        // A row offers one step, or the remainder when less is held. With a step of 10 and a rate
        // of 3, holding 25 shows 10 for 30 and adds 75 to the total; holding 7 shows 7 for 21 and
        // adds 21.
        const int step = std::min(exchangeStep, held);
        engine::Required(row.sellButton.Get(), "ExchangeWindow sellButton").interactable = held > 0;
        engine::Required(row.resourceText.Get(), "ExchangeWindow resourceText").SetText(std::to_string(step));
        engine::Required(row.moneyText.Get(), "ExchangeWindow moneyText")
            .SetText(std::to_string(static_cast<long long>(rate) * step));
        total += static_cast<long long>(rate) * held;
    }
    engine::Required(window.allCountText.Get(), "ExchangeWindow allCountText").SetText(std::to_string(total));
    // Follows the money total and not the stock, so goods with a rate of 0 do not enable it.
    engine::Required(window.allSellButton.Get(), "ExchangeWindow allSellButton").interactable = total > 0;
}

void ExchangeSystem::Exchange(EResourceType type) {
    const int held = Held(type);
    // The same formula as in UpdateWindow, so the sale matches the amounts the row shows. Change
    // both together.
    const int step = std::min(exchangeStep, held);
    const int rate = Rate(type);
    player->resourcesData.TryPay(type, step);
    // Widened before the multiplication, because the product of two ints could overflow.
    player->resourcesData.Credit(EResourceType::Money, static_cast<long long>(step) * rate);
    UpdateWindow();
    FirstSale();
}

// Sells the whole stock row by row, ignoring the step. Only resources that have a row in the
// window are sold, and the window is refreshed once, after the last row.
void ExchangeSystem::ExchangeAll() {
    for (const ExchangeResource& row : screen->ExchangeWindow().exchanges) {
        const int held = Held(row.type);
        const int rate = Rate(row.type);
        player->resourcesData.TryPay(row.type, held);
        player->resourcesData.Credit(EResourceType::Money, static_cast<long long>(held) * rate);
    }
    UpdateWindow();
    FirstSale();
}

void ExchangeSystem::FirstSale() {
    if (!player->firstExchange) {
        return;
    }
    // Cleared before the save is requested, so the saved state already has the hint switched off;
    // later sales return above and request no save from here.
    player->firstExchange = false;
    if (engine::GameObject* hand = screen->ExchangeWindow().tutorHand.Get()) {
        hand->SetActive(false);
    }
    RequestGameSave();
}
