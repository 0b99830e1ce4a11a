#include "construction/Purchase.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/pool/ObjectPool.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "model/ResourceConfig.h"
#include "player/PlayerComponent.h"
#include "resources/AnimationExtension.h"
#include "resources/ResourceComponent.h"

namespace {

// Only a picture: the price is already paid.
void SpendPieces(const Corvel::GameData& game, engine::Transform& target, EResourceType type, int count,
                 engine::Transform* parent) {
    const engine::GameObject* original = game.resourcesDict.at(type)->PieceTemplate.Get();
    if (original == nullptr) {
        return; // nothing to show
    }
    auto& pool = engine::World::Current().GetService<engine::ObjectPool>();
    // The start point is read once and shared by the whole batch.
    const engine::Vec3 from = game.playerComponent->transform().position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& piece = pool.Spawn(*original, from, engine::math::Identity, parent);
        // Only a picture: the player's pickup trigger must not take it back.
        if (const auto* resource = piece.GetComponent<ResourceComponent>()) {
            resource->SetColliderEnabled(false);
        }
        piece.transform().SetLocalScale(engine::Vec3{1});
        const engine::Vec3 rotation{static_cast<float>(engine::Random::Range(0, 360)),
                                    static_cast<float>(engine::Random::Range(0, 360)),
                                    static_cast<float>(engine::Random::Range(0, 360))};
        // The callback holds a Ref instead of the piece, so a piece destroyed before it lands is
        // skipped, with no sound and no Despawn.
        engine::Ref<engine::GameObject> spent(piece);
        AnimationExtension::JumpSpendAnim(
            piece.transform(), &target, engine::Vec3{0}, 0.5f, rotation, 0.5f, [spent] {
                if (engine::GameObject* live = spent.Get()) {
                    engine::PlaySoundAt("pay.tick", live->transform().position());
                    engine::World::Current().GetService<engine::ObjectPool>().Despawn(*live);
                }
            });
    }
}

} // namespace

bool Purchase(Corvel::PlayerData& player, const Corvel::GameData& game, Price price,
              const std::function<void()>& record, SpentPieces pieces, const std::function<void()>& after) {
    if (!player.resourcesData.TryPay(price.resource, price.amount)) {
        return false;
    }
    if (record) {
        record();
    }
    // Saved at each step, not once the building is done: a payment made in
    // pieces must survive the game being closed between two of them.
    RequestGameSave();
    // A null target or a count of zero or less skips only the picture: after still runs and the
    // result is still true.
    if (pieces.target != nullptr && pieces.count > 0) {
        SpendPieces(game, *pieces.target, price.resource, pieces.count, pieces.parent);
    }
    if (after) {
        after();
    }
    return true;
}

std::string ResourceWord(EResourceType type) {
    switch (type) {
    case EResourceType::Tree:
        return "wood";
    case EResourceType::Stone:
        return "stone";
    default:
        return "money";
    }
}

std::string MissingText(Corvel::PlayerData& player, Price price) {
    const int held = player.resourcesData.GetRes(price.resource).Res();
    if (held >= price.amount) {
        return {};
    }
    return "Need " + std::to_string(price.amount - held) + " more " + ResourceWord(price.resource);
}
