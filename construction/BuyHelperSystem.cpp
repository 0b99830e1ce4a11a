#include "construction/BuyHelperSystem.h"

#include "construction/BuyHelperComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/Purchase.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interface/BrindleHelper.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/GameSignals.h"
#include "model/HelpersConfig.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "resources/HelperComponent.h"

#include <algorithm>

namespace {

constexpr float ShowSeconds = 0.1f;

// Checks run on every resource change and reach this again for a helper bought long ago, so an
// item already in the list must not be added twice.
template <class T> void AddOnce(std::vector<engine::Ref<T>>& list, T* item) {
    const bool known =
        std::any_of(list.begin(), list.end(), [item](const auto& ref) { return ref.Get() == item; });
    if (!known) {
        list.emplace_back(item);
    }
}

} // namespace

void BuyHelperSystem::OnInit() {
    SubscribeZones();
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [this](EResourceType type) { ResourceListener(type); }, LifeToken());
    engine::SignalHub::Get<BuildSignal>().AddListener([this](EObjectType type) { BuildListener(type); },
                                                      LifeToken());
    // Brings the pads in line with the saved records at the start, before a signal arrives.
    CheckAll();
}

const HelpersConfig& BuyHelperSystem::Config() const {
    return engine::Required(helpersConfig, "BuyHelperSystem helpersConfig");
}

void BuyHelperSystem::ResourceListener(EResourceType /*type*/) {
    CheckAll();
}

void BuyHelperSystem::BuildListener(EObjectType type) {
    CheckHelper(type);
}

void BuyHelperSystem::CheckAll() {
    // Walks a copy, so the loop stays valid if a check leads to a change of the registry list.
    const auto incomes = game->incomeComponents;
    for (const auto& ref : incomes) {
        if (IncomeComponent* income = ref.Get()) {
            CheckHelper(income->ObjectType);
        }
    }
}

void BuyHelperSystem::CheckHelper(EObjectType type) {
    IncomeComponent* income = IncomeOfType(type);
    if (income == nullptr) {
        return;
    }
    const std::string name = "IncomeComponent '" + income->gameObject().name + "' ";
    BuyHelperComponent& pad = engine::Required(income->BuyHelper.Get(), name + "BuyHelper");
    PriceZoneFillerComponent& filler = engine::Required(pad.ZoneFiller.Get(), name + "pad ZoneFiller");
    HelperComponent& helper = engine::Required(income->Helper.Get(), name + "Helper");
    const bool shown = income->HaveEnergy && player->buildData.GetObjectData(type).IsBuild();
    // Looked up only when shown: the lookup adds the building's record.
    const bool bought = shown && player->helpersData.GetObjectData(type).IsBuy();
    // An offered helper is shrunk away and then switched off, so that it costs
    // nothing until it is bought; once gone it stays off.
    const bool helperGone = shown && !bought && !helper.gameObject().activeSelf() &&
                            helper.transform().localScale() == engine::Vec3(0);
    pad.gameObject().SetActive(shown);
    filler.gameObject().SetActive(shown);
    helper.gameObject().SetActive(shown && !helperGone);
    if (!shown) {
        return;
    }
    // Every counter change checks again: one running scale per target, not a pile of them.
    for (engine::Transform* target : {&pad.transform(), &filler.transform(), &helper.transform()}) {
        engine::Tweens().Kill(*target);
    }
    if (bought) {
        ShowBought(pad, filler, helper);
        return;
    }
    if (!helperGone) {
        HideOffered(helper, type);
    }
    ShowPrice(*income, filler, name);
}

IncomeComponent* BuyHelperSystem::IncomeOfType(EObjectType type) const {
    for (const auto& ref : game->incomeComponents) {
        if (IncomeComponent* candidate = ref.Get(); candidate != nullptr && candidate->ObjectType == type) {
            return candidate;
        }
    }
    return nullptr;
}

// The pad shrinks away and the helper grows in, then joins the miners.
void BuyHelperSystem::ShowBought(BuyHelperComponent& pad, PriceZoneFillerComponent& filler,
                                 HelperComponent& helper) {
    if (auto* collider = pad.gameObject().GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
    engine::TweenService& tweens = engine::Tweens();
    tweens.Scale(pad.transform(), 0.0f, ShowSeconds);
    tweens.Scale(filler.transform(), 0.0f, ShowSeconds);
    engine::Ref<HelperComponent> helperRef(helper);
    tweens.Scale(helper.transform(), 1.0f, ShowSeconds).OnComplete([this, helperRef] {
        HelperComponent* live = helperRef.Get();
        if (live == nullptr) {
            return;
        }
        // Home is where it first stood once bought.
        if (glm::dot(live->StartPosition, live->StartPosition) < 1e-10f) {
            live->StartPosition = live->transform().position();
        }
        AddOnce(game->helperComponents, live);
        AddOnce<CharacterComponent>(game->characterComponents, live);
    });
}

void BuyHelperSystem::HideOffered(HelperComponent& helper, EObjectType type) {
    engine::Ref<HelperComponent> helperRef(helper);
    engine::Tweens().Scale(helper.transform(), 0.0f, ShowSeconds).OnComplete([this, helperRef, type] {
        if (HelperComponent* live = helperRef.Get();
            live != nullptr && !player->helpersData.GetObjectData(type).IsBuy()) {
            live->gameObject().SetActive(false);
        }
    });
}

// The price on the pad, dimmed while the player cannot pay it.
void BuyHelperSystem::ShowPrice(const IncomeComponent& income, PriceZoneFillerComponent& filler,
                                const std::string& name) {
    const Price price = PriceOf(income);
    engine::Required(filler.PriceText.Get(), name + "pad PriceText").SetText(std::to_string(price.amount));
    engine::Required(filler.ResourceIcon.Get(), name + "pad ResourceIcon").sprite =
        game->resourcesDict.at(price.resource)->Sprite;
    const float x = player->resourcesData.CanPay(price.resource, price.amount) ? 1.0f : 0.5f;
    engine::Required(filler.Back.Get(), name + "pad Back").color = engine::Color{x, x, x, 1};
}

ZoneFillerComponent& BuyHelperSystem::FillerOf(BuyHelperComponent& pad) {
    return engine::Required(pad.ZoneFiller.Get(), "BuyHelperComponent ZoneFiller");
}

// Goes upward through the parents, while CheckHelper goes from the building down through its
// BuyHelper link; both ways must lead to the same pair.
IncomeComponent& BuyHelperSystem::IncomeOf(BuyHelperComponent& pad) {
    return engine::Required(pad.Income(), "BuyHelperComponent '" + pad.gameObject().name + "' income");
}

Price BuyHelperSystem::PriceOf(const IncomeComponent& income) const {
    Price price;
    // The amount is the return value and the currency is written into price.resource by the same
    // call.
    price.amount = Config().GetPrice(income.ObjectType, price.resource);
    return price;
}

bool BuyHelperSystem::CanFill(BuyHelperComponent& pad) {
    const Price price = PriceOf(IncomeOf(pad));
    return player->resourcesData.CanPay(price.resource, price.amount);
}

std::string BuyHelperSystem::Missing(BuyHelperComponent& pad) {
    return MissingText(*player, PriceOf(IncomeOf(pad)));
}

void BuyHelperSystem::Filled(BuyHelperComponent& pad) {
    BuyHelper(IncomeOf(pad));
}

// The leading colons pick the saved record type, since the method's own name hides it inside the
// class.
void BuyHelperSystem::BuyHelper(IncomeComponent& income) {
    ::BuyHelper& record = player->helpersData.GetObjectData(income.ObjectType);
    BuyHelperComponent& pad = engine::Required(income.BuyHelper.Get(), "IncomeComponent BuyHelper");
    // Never sell twice.
    if (record.IsBuy()) {
        return;
    }
    // The first callback captures locals by reference and is valid only during this call. The last
    // one captures just the system.
    Purchase(
        *player, *game, PriceOf(income),
        [&] {
            record.Buy();
            engine::PlaySound("helper.hire");
            Event(income.ObjectType);
            if (engine::ParticleEffect* effect = pad.BuyEffect.Get()) {
                effect->Play();
            }
        },
        SpentPieces{&FillerOf(pad).transform()}, [this] { CheckAll(); });
}

void BuyHelperSystem::Event(EObjectType type) {
    if (const int number = CountedHouseNumber(type)) {
        BrindleHelper::Instance().CustomEvent("upgrade_house_" + std::to_string(number));
    }
}
