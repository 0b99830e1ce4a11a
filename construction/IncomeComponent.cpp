/*
 * Holds the state of one income house: its pile of pieces, its production timer and the visuals
 * that follow its power. AddMoney spawns a pooled piece and makes it jump onto the pile, GetMoney
 * hands the pieces over, and UpdateFill draws the timer. The timer fields are advanced from
 * outside, by the system that walks the houses.
 */
#include "construction/IncomeComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render_data/ParticleEffect.h"
#include "engine/ui/Image.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "resources/ResourceComponent.h"
#include "resources/StackComponent.h"

bool IncomeComponent::IsFull() const {
    const StackComponent& pile = engine::Required(stack.Get(), "IncomeComponent.stack");
    return pile.ItemsCount() >= pile.Capacity();
}

bool IncomeComponent::HaveMoney() const {
    return engine::Required(stack.Get(), "IncomeComponent.stack").ItemsCount() > 0;
}

void IncomeComponent::AddMoney() {
    // The template is looked up on the first piece and kept for later ones, so changing
    // resourceType after that has no effect while the reference holds.
    if (!_resource) {
        GameData& game = engine::Required(SessionGameData(), "the scene registry");
        _resource = game.resourcesDict.at(resourceType)->PieceTemplate;
    }
    const engine::GameObject& original =
        engine::Required(_resource.Get(), "the piece template of " + EnumName(resourceType));
    auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
    // The piece starts at the house's own position with the identity rotation and jumps to the
    // pile from there.
    engine::GameObject& made = pool.Spawn(original, transform().position(), engine::Quat{1, 0, 0, 0});
    ResourceComponent& piece =
        engine::Required(made.GetComponent<ResourceComponent>(), "ResourceComponent on a piece");
    // The pile is taken only by walking into the house: its pieces must not
    // meet the player's pickup trigger on the way past.
    piece.SetColliderEnabled(false);
    engine::Required(stack.Get(), "IncomeComponent.stack")
        .PushToStackWithJump(piece, engine::Vec3{0}, engine::Vec3{0}, 0.45f);
}

std::vector<ResourceComponent*> IncomeComponent::GetMoney() {
    return engine::Required(stack.Get(), "IncomeComponent.stack").GetItemsFromStack();
}

void IncomeComponent::UpdateFill() {
    if (engine::Image* fill = MoneyFill.Get()) {
        // Share of the interval that has passed: 15 of 60 seconds gives 0.25. An interval of 0
        // shows a full ring instead of dividing by zero.
        fill->SetFillAmount(IncomeTime > 0 ? CurrentTime / IncomeTime : 1.0f);
    }
}

void IncomeComponent::Init() {
    BuildingComponent::Init();
    // The house starts with its visuals off whatever the scene has them set to; Connect turns them
    // on later.
    SetAllActive(WorkObjects, false);
    for (const auto& ref : WorksEffects) {
        if (engine::ParticleEffect* effect = ref.Get()) {
            effect->gameObject().SetActive(false);
            effect->Stop();
        }
    }
}

void IncomeComponent::Connect(bool haveEnergy) {
    // Returns before the base class is called, so during the tutorial neither the power state nor
    // the visuals change. Without a player record the call goes through.
    if (const PlayerData* player = SessionPlayerData(); player != nullptr && player->wiresTutor) {
        return;
    }
    BuildingComponent::Connect(haveEnergy);
    if (engine::GameObject* holder = MoneyFillObject.Get()) {
        holder->SetActive(haveEnergy);
    }
    SetAllActive(WorkObjects, haveEnergy);
    for (const auto& ref : WorksEffects) {
        if (engine::ParticleEffect* effect = ref.Get()) {
            // The object is activated before Play, so the effect is started on an active object.
            effect->gameObject().SetActive(haveEnergy);
            if (haveEnergy) {
                effect->Play();
            }
        }
    }
}
