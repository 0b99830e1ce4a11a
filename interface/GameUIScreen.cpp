#include "interface/GameUIScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Required.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/GameData.h"
#include "model/GameSession.h"
#include "model/PlayerData.h"
#include "player/PlayerComponent.h"

#include <stdexcept>
#include <string>

namespace {

// As dark as the upgrade window's backdrop.
constexpr float DimAlpha = 0.8f;

void Punch(engine::Text& label) {
    engine::TweenService& tweens = engine::Tweens();
    if (!tweens.IsTweening(label.transform())) {
        tweens.PunchScale(label.transform(), engine::Vec3{0.1f}, 0.1f, 1, 1);
    }
}

} // namespace

const ResourceHolder* GameUIScreen::FindHolder(EResourceType type) const {
    for (const ResourceHolder& holder : holders) {
        if (holder.type == type) {
            return &holder;
        }
    }
    return nullptr;
}

void GameUIScreen::UpdateResources(EResourceType type) {
    const ResourceHolder* holder = FindHolder(type);
    engine::Text* label = holder != nullptr ? holder->text.Get() : nullptr;
    // A missing counter is logged and ends the call here, so the load label is not refreshed
    // either.
    if (label == nullptr) {
        engine::Log::Error("GameUIScreen \"" + gameObject().name + "\" has no counter for " + EnumName(type));
        return;
    }
    PlayerData* player = SessionPlayerData();
    // Unlike a missing counter, this is an error in start-up order, so it throws.
    if (player == nullptr) {
        throw std::logic_error("the HUD is refreshed before the progress record is loaded");
    }
    label->SetText(std::to_string(player->resourcesData.GetRes(type).Res()));
    UpdateCapacity();
    Punch(*label);
}

// A sum of 3 with a capacity of 20 shows as "3/20". The player component comes from the scene
// registry, so InitGameSystem has to set it before the first refresh.
void GameUIScreen::UpdateCapacity() {
    GameData* game = SessionGameData();
    PlayerComponent& playerComponent =
        engine::Required(game != nullptr ? game->playerComponent.Get() : nullptr, "GameData playerComponent");
    engine::Text& label = engine::Required(capacityText, "GameUIScreen capacityText");
    label.SetText(std::to_string(playerComponent.GetSum()) + "/" + std::to_string(playerComponent.Capacity));
    Punch(label);
}

void GameUIScreen::DimMap(bool on, float seconds) {
    engine::Image* dim = mapDim.Get();
    if (dim == nullptr) {
        return;
    }
    engine::TweenService& tweens = engine::Tweens();
    tweens.Kill(*dim);
    if (on) {
        dim->gameObject().SetActive(true);
    }
    tweens.Fade(*dim, on ? DimAlpha : 0.0f, seconds);
}
