/*
 * Drives two displays over the player from signals: the full marker from resource changes and the
 * gain label from ShowInfoSignal. Both subscriptions are tied to the system's LifeToken. Each
 * display is animated by tweens, and its object is deactivated only when the hiding or rising
 * tween completes.
 */
#include "player/PlayerInfoSystem.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/signals/SignalHub.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "model/GameData.h"
#include "model/GameSignals.h"
#include "player/PlayerComponent.h"

void PlayerInfoSystem::OnInit() {
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [this](EResourceType type) { UpdateFullObject(type); }, LifeToken());
    engine::SignalHub::Get<ShowInfoSignal>().AddListener([this](int count) { ShowInfo(count); }, LifeToken());
    // Sets the marker once for the amounts already held, without waiting for a change; Tree is
    // passed because Money would return early.
    UpdateFullObject(EResourceType::Tree);
}

void PlayerInfoSystem::UpdateFullObject(EResourceType type) {
    if (type == EResourceType::Money) {
        return;
    }
    PlayerComponent& playerComponent = *game->playerComponent;
    const bool free = playerComponent.IsFree();
    engine::GameObject& marker = *playerComponent.FullObject();
    engine::Transform& markerTransform = marker.transform();
    engine::TweenService& tweens = engine::Tweens();
    // A hide tween still running would otherwise complete later and deactivate a marker that has
    // just been shown again.
    tweens.Kill(markerTransform);
    if (free) {
        // The callback holds a Ref and checks it, as the marker may be gone when the tween ends.
        engine::Ref<engine::GameObject> hide(marker);
        tweens.Scale(markerTransform, 0.0f, 0.2f).OnComplete([hide] {
            if (engine::GameObject* o = hide.Get()) {
                o->SetActive(false);
            }
        });
    } else {
        // The sound marks the step from hidden to shown; further changes while the load stays full
        // restart the growth silently.
        if (!marker.activeSelf()) {
            engine::PlaySound("load.full");
        }
        markerTransform.SetLocalScale(engine::Vec3{0});
        marker.SetActive(true);
        tweens.Scale(markerTransform, 1.0f, 0.2f);
    }
}

void PlayerInfoSystem::ShowInfo(int count) {
    engine::Text& label = *game->playerComponent->InfoText();
    engine::TweenService& tweens = engine::Tweens();
    // The previous run left the label raised and faded, so both are reset before it is shown
    // again.
    label.transform().SetLocalPosition(engine::Vec3{0});
    label.SetAlpha(1.0f);
    // Built in place: GCC 12 at -O3 warns falsely about "+" + to_string.
    std::string text = std::to_string(count);
    text.insert(text.begin(), '+');
    label.SetText(text);
    label.gameObject().SetActive(true);
    // The fade takes 2 seconds but the rise below takes 1 and hides the label at its end, so the
    // label goes before it is fully transparent.
    tweens.Fade(label, 0.0f, 2.0f);
    engine::Ref<engine::GameObject> hide(label.gameObject());
    tweens.LocalMoveY(label.transform(), 1.5f, 1.0f).OnComplete([hide] {
        if (engine::GameObject* o = hide.Get()) {
            o->SetActive(false);
        }
    });
}
