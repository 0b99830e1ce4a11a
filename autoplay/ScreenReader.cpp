#include "autoplay/ScreenReader.h"

#include "construction/BuildComponent.h"
#include "construction/BuildingComponent.h"
#include "construction/BuyHelperComponent.h"
#include "construction/ElevatorComponent.h"
#include "construction/ExchangerComponent.h"
#include "construction/IncomeComponent.h"
#include "construction/MillComponent.h"
#include "construction/MillUpgradeComponent.h"
#include "construction/ZoneFillerComponent.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/GameUIScreen.h"
#include "player/CameraController.h"
#include "player/PlayerComponent.h"
#include "progression/PlayerUpgradeComponent.h"
#include "progression/TutorialArrowComponent.h"
#include "progression/UpgradeButtonComponent.h"
#include "progression/UpgradeUIScreen.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/StackComponent.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace autoplay {
namespace {

// Parsing stops at the first character that is not part of the number: "12k" gives 12. Text
// without a leading number, even one that begins with a space, gives 0, and so does a number too
// large for int, because from_chars then leaves value alone.
int Number(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int LabelNumber(const engine::Text* label) {
    return label != nullptr ? Number(label->text) : 0;
}

// Told from part of the sprite name, case-sensitive, with wood tested before stone. A missing icon
// or any other sprite name counts as money.
EResourceType ResourceOfIcon(const engine::Image* icon) {
    const std::string sprite = icon != nullptr ? icon->sprite : "";
    if (sprite.find("wood") != std::string::npos) {
        return EResourceType::Tree;
    }
    if (sprite.find("stone") != std::string::npos) {
        return EResourceType::Stone;
    }
    return EResourceType::Money;
}

// "carry 10, next 15" -> {10, 15}; "speed 7 (top level)" -> {7, 7}.
std::pair<float, float> ReadEffect(const engine::Text* label) {
    const std::string text = label != nullptr ? label->text : "";
    const auto number = [&text](size_t from) {
        const size_t at = text.find_first_of("0123456789", from);
        return at == std::string::npos ? 0.0f : std::strtof(text.c_str() + at, nullptr);
    };
    const float now = number(0);
    const size_t next = text.find("next");
    return {now, next == std::string::npos ? now : number(next)};
}

// A window is open once it has scaled all the way up.
bool FullyShown(const engine::GameObject* root) {
    // Only x is tested, and 0.999 instead of 1 leaves room for rounding. At scale 0.5 a window
    // counts as closed, whether it is opening or closing.
    return root != nullptr && root->activeInHierarchy() && root->transform().localScale().x >= 0.999f;
}

// Where a finger presses a button: its centre, when it is drawn and pressable.
std::optional<engine::Vec2> Pressable(const engine::Button* button) {
    if (button == nullptr || !button->interactable || !button->isActiveAndEnabled()) {
        return std::nullopt;
    }
    const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return std::nullopt;
    }
    return rect->Rect().center();
}

// The middle of the spot's trigger volume, where standing sets it off.
engine::Vec3 TriggerCentre(const engine::GameObject& object) {
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->isTrigger) {
            return collider->worldCenter();
        }
    }
    return object.transform().position();
}

// Only box triggers are measured; with none, both halves fall back to 1. abs keeps the result
// positive under a mirrored scale: size (4, 2, 6) at scale (0.5, 1, -1) becomes (2, 2, 6) and
// gives {1, 3}.
engine::Vec2 TriggerHalfSize(const engine::GameObject& object) {
    for (const engine::BoxCollider* box : object.GetComponents<engine::BoxCollider>()) {
        if (box->isTrigger) {
            const engine::Vec3 size = glm::abs(box->size * object.transform().lossyScale());
            return {size.x / 2, size.z / 2};
        }
    }
    return engine::Vec2{1};
}

Spot SpotAt(const engine::GameObject& object, EObjectType type) {
    Spot spot;
    spot.position = TriggerCentre(object);
    spot.halfSize = TriggerHalfSize(object);
    spot.object = type;
    return spot;
}

// Looks at the same first trigger as TriggerCentre. Having no trigger counts as off, which keeps
// the object out of the zone and pad lists.
bool TriggerOn(const engine::GameObject& object) {
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->isTrigger) {
            return collider->isActiveAndEnabled();
        }
    }
    return false;
}

template <class T> std::vector<engine::Ref<T>> AllOf(engine::Scene& scene) {
    std::vector<engine::Ref<T>> out;
    for (T* item : scene.FindObjectsOfType<T>(true)) {
        out.emplace_back(item);
    }
    return out;
}

// Asks every Ref again, dropping those that are empty or whose object is inactive now. The raw
// pointers are for use within the current read; only Refs are kept between frames.
template <class T> std::vector<const T*> Live(const std::vector<engine::Ref<T>>& refs) {
    std::vector<const T*> out;
    for (const auto& ref : refs) {
        if (const T* item = ref.Get(); item != nullptr && item->gameObject().activeInHierarchy()) {
            out.push_back(item);
        }
    }
    return out;
}

} // namespace

struct ScreenReader::Index {
    engine::Ref<PlayerComponent> player;
    engine::Ref<GameUIScreen> hud;
    engine::Ref<UpgradeUIScreen> upgrades;
    engine::Ref<TutorialArrowComponent> arrow;
    engine::Ref<ElevatorComponent> elevator;
    engine::Ref<BuildComponent> elevatorZone;
    std::vector<engine::Ref<BuildComponent>> zones;
    std::vector<engine::Ref<MillUpgradeComponent>> pads;
    std::vector<engine::Ref<MiningPlaceComponent>> mining;
    std::vector<engine::Ref<IncomeComponent>> incomes;
    std::vector<engine::Ref<BuyHelperComponent>> helperPads;
    std::vector<engine::Ref<ExchangerComponent>> exchangers;
    std::vector<engine::Ref<PlayerUpgradeComponent>> upgradeHouses;

    explicit Index(engine::Scene& scene)
        : player(scene.FindObjectOfType<PlayerComponent>(true)),
          hud(scene.FindObjectOfType<GameUIScreen>(true)),
          upgrades(scene.FindObjectOfType<UpgradeUIScreen>(true)),
          arrow(scene.FindObjectOfType<TutorialArrowComponent>(true)),
          elevator(scene.FindObjectOfType<ElevatorComponent>(true)), zones(AllOf<BuildComponent>(scene)),
          pads(AllOf<MillUpgradeComponent>(scene)), mining(AllOf<MiningPlaceComponent>(scene)),
          incomes(AllOf<IncomeComponent>(scene)), helperPads(AllOf<BuyHelperComponent>(scene)),
          exchangers(AllOf<ExchangerComponent>(scene)), upgradeHouses(AllOf<PlayerUpgradeComponent>(scene)) {
        for (const auto& zone : zones) {
            if (zone->Type() == EObjectType::Elevator) {
                elevatorZone = zone;
            }
        }
    }
};

namespace {

void ReadHud(const GameUIScreen& hud, Sight& s) {
    for (const ResourceHolder& holder : hud.Holders()) {
        const int value = LabelNumber(holder.text.Get());
        switch (holder.type) {
        case EResourceType::Money:
            s.money = value;
            break;
        case EResourceType::Tree:
            s.wood = value;
            break;
        case EResourceType::Stone:
            s.stone = value;
            break;
        }
    }
    if (const engine::Text* load = hud.CapacityText()) {
        std::tie(s.load, s.capacity) = ParseFraction(load->text);
    }
    s.energy = LabelNumber(hud.EnergyText());

    const MissionTitleWindow& title = hud.MissionTitle();
    s.banner.shown = FullyShown(title.window.Get());
    if (s.banner.shown) {
        s.banner.text =
            title.missionDescriptionText.Get() != nullptr ? title.missionDescriptionText->text : "";
        if (const engine::Text* count = title.missionCountText.Get()) {
            std::tie(s.banner.value, s.banner.count) = ParseFraction(count->text);
        }
        s.banner.reward = LabelNumber(title.rewardCountText.Get());
    }

    const MissionRewardWindow& reward = hud.MissionWindow();
    s.rewardOpen = FullyShown(reward.window.Get());
    if (s.rewardOpen) {
        s.claimButton = Pressable(reward.claimButton.Get());
    }

    const ExchangeSellWindow& exchange = hud.ExchangeWindow();
    s.exchangeOpen = FullyShown(exchange.window.Get());
    if (s.exchangeOpen) {
        s.sellAllButton = Pressable(exchange.allSellButton.Get());
        for (const ExchangeResource& row : exchange.exchanges) {
            if (auto at = Pressable(row.sellButton.Get())) {
                s.sellButtons.emplace_back(row.type, *at);
            }
        }
        s.exchangeCloseButton = Pressable(exchange.closeButton.Get());
    }
}

void ReadUpgradeWindow(const UpgradeUIScreen* screen, Sight& s) {
    if (screen == nullptr || !FullyShown(screen->UpgradesWindow())) {
        return;
    }
    s.upgradesOpen = true;
    for (const auto& ref : screen->UpgradeButtonList()) {
        if (const UpgradeButtonComponent* row = ref.Get()) {
            UpgradeRow seen;
            seen.type = row->Type();
            seen.price = LabelNumber(row->PriceText());
            std::tie(seen.now, seen.next) = ReadEffect(row->EffectText());
            seen.button = Pressable(row->Button());
            s.upgradeRows.push_back(seen);
        }
    }
    s.upgradesCloseButton = Pressable(screen->CloseButton());
}

// Build zones still waiting for their building, with what they have been paid.
void ReadZones(const std::vector<engine::Ref<BuildComponent>>& zones, Sight& s) {
    for (const BuildComponent* zone : Live(zones)) {
        const BuildZoneFillerComponent* filler = zone->ZoneFiller.Get();
        if (zone->IsBuild || filler == nullptr || !TriggerOn(zone->gameObject())) {
            continue;
        }
        Spot spot = SpotAt(zone->gameObject(), zone->Type());
        if (const engine::Text* price = filler->PriceText.Get()) {
            std::tie(spot.paid, spot.price) = ParseFraction(price->text);
        }
        spot.resource = ResourceOfIcon(filler->ResourceIcon.Get());
        s.zones.push_back(spot);
    }
}

// Upgrade pads of built mills.
void ReadMillPads(const std::vector<engine::Ref<MillUpgradeComponent>>& pads, Sight& s) {
    for (const MillUpgradeComponent* pad : Live(pads)) {
        const MillComponent* mill = pad->Mill.Get();
        const PriceZoneFillerComponent* filler = pad->ZoneFiller.Get();
        if (mill == nullptr || !mill->IsBuild || filler == nullptr || !TriggerOn(pad->gameObject())) {
            continue;
        }
        Spot spot = SpotAt(pad->gameObject(), mill->ObjectType);
        spot.price = LabelNumber(filler->PriceText.Get());
        spot.resource = ResourceOfIcon(filler->ResourceIcon.Get());
        s.millPads.push_back(spot);
    }
}

// Built houses and mills with their piles.
void ReadIncomes(const std::vector<engine::Ref<IncomeComponent>>& incomes, Sight& s) {
    for (const IncomeComponent* income : Live(incomes)) {
        if (!income->IsBuild) {
            continue;
        }
        IncomeSpot spot;
        spot.position = TriggerCentre(income->gameObject());
        spot.halfSize = TriggerHalfSize(income->gameObject());
        spot.object = income->ObjectType;
        spot.pile = income->stack.Get() != nullptr ? income->stack->ItemsCount() : 0;
        spot.working = income->HaveEnergy;
        s.incomes.push_back(spot);
    }
}

// "mines stone" on a helper pad's ring: what its helper will bring.
std::optional<EResourceType> WhatItMines(const engine::Component& filler) {
    for (const engine::Text* label : filler.gameObject().GetComponentsInChildren<engine::Text>()) {
        if (label->text.rfind("mines ", 0) != 0) {
            continue;
        }
        if (label->text.find("wood") != std::string::npos) {
            return EResourceType::Tree;
        }
        if (label->text.find("stone") != std::string::npos) {
            return EResourceType::Stone;
        }
    }
    return std::nullopt;
}

// Helper pads on offer, with their price and what they mine.
void ReadHelperPads(const std::vector<engine::Ref<BuyHelperComponent>>& pads, Sight& s) {
    for (const BuyHelperComponent* pad : Live(pads)) {
        const PriceZoneFillerComponent* filler = pad->ZoneFiller.Get();
        if (filler == nullptr || !TriggerOn(pad->gameObject())) {
            continue;
        }
        const IncomeComponent* income = pad->Income();
        HelperPadSpot spot;
        static_cast<Spot&>(spot) =
            SpotAt(pad->gameObject(), income != nullptr ? income->ObjectType : EObjectType::None);
        spot.price = LabelNumber(filler->PriceText.Get());
        spot.resource = ResourceOfIcon(filler->ResourceIcon.Get());
        spot.mines = WhatItMines(*filler);
        s.helperPads.push_back(spot);
    }
}

// The exchanger, the upgrade house and the elevator, once built and powered.
template <class I> void ReadServices(const I& index, Sight& s) {
    for (const ExchangerComponent* exchanger : Live(index.exchangers)) {
        if (exchanger->IsBuild && exchanger->HaveEnergy) {
            s.exchanger = SpotAt(exchanger->gameObject(), EObjectType::Exchanger1);
        }
    }
    for (const PlayerUpgradeComponent* house : Live(index.upgradeHouses)) {
        if (house->IsBuild && house->HaveEnergy) {
            s.upgradeHouse = SpotAt(house->gameObject(), EObjectType::PlayerUpgrade1);
        }
    }
    if (const ElevatorComponent* elevator = index.elevator.Get()) {
        const BuildComponent* zone = index.elevatorZone.Get();
        const BuildingComponent* building = zone != nullptr ? zone->BuildingObject.Get() : nullptr;
        if (building != nullptr && building->IsBuild && building->HaveEnergy) {
            s.elevatorPad = SpotAt(elevator->gameObject(), EObjectType::Elevator);
        }
        if (const engine::Transform* platform = elevator->Platform.Get()) {
            s.elevatorPlatform = platform->position();
        }
    }
}

template <class I> void ReadMap(const I& index, Sight& s) {
    ReadZones(index.zones, s);
    ReadMillPads(index.pads, s);
    for (const MiningPlaceComponent* place : Live(index.mining)) {
        s.mining.push_back({place->transform().position(), place->ResourceType(),
                            place->CurrentState() == EMiningState::CanMining});
    }
    ReadIncomes(index.incomes, s);
    ReadHelperPads(index.helperPads, s);
    ReadServices(index, s);
}

} // namespace

std::pair<int, int> ParseFraction(const std::string& text) {
    // Splits at the first slash, and each side goes through Number. "12/" gives {12, 0}, and so
    // does "12 / 40", as the space before 40 stops the parse.
    const size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return {0, Number(text)};
    }
    return {Number(text.substr(0, slash)), Number(text.substr(slash + 1))};
}

// Defined here, where Index is a complete type: unique_ptr needs that to delete it, and the header
// only declares it.
ScreenReader::ScreenReader() = default;
ScreenReader::~ScreenReader() = default;

Sight ScreenReader::Read(engine::World& world) {
    // A changed load count means the handles belong to an earlier scene. Objects created after the
    // index is built are not seen until the next load.
    if (!index || indexedLoad != world.loadCount()) {
        index = std::make_unique<Index>(world.scene());
        indexedLoad = world.loadCount();
    }
    const PlayerComponent* playerCharacter = index->player.Get();
    const GameUIScreen* hud = index->hud.Get();
    if (playerCharacter == nullptr || hud == nullptr) {
        throw std::runtime_error("the scene shows no player or no game HUD");
    }
    Sight s;
    s.time = world.time().time;
    s.player = playerCharacter->transform().position();
    // Having a parent transform is what marks the player as carried by a platform.
    s.riding = playerCharacter->transform().parent() != nullptr;
    ReadHud(*hud, s);
    ReadUpgradeWindow(index->upgrades.Get(), s);
    ReadMap(*index, s);
    if (const TutorialArrowComponent* arrow = index->arrow.Get();
        arrow != nullptr && arrow->gameObject().activeInHierarchy()) {
        if (const engine::Transform* target = arrow->Target()) {
            s.arrowTarget = target->position();
        }
    }
    if (const CameraController* cameras = CameraController::Instance()) {
        const engine::VirtualCamera* live = world.GetService<engine::CameraBrain>().Live();
        // Any live camera other than the follow camera counts as touring; with no live camera or
        // no CameraController the flag stays false.
        s.touring = live != nullptr && live != cameras->followCamera.Get();
    }
    return s;
}

} // namespace autoplay
