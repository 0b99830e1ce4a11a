/*
 * Opens and closes the upgrade window by scaling its panel and fading its backdrop. Show and Hide
 * both kill the running tweens of those two objects before starting new ones, so the later call
 * takes over. Closing the screen and running the caller's callback wait for the shrinking tween to
 * complete. The close button just raises an event; hiding is left to its listeners.
 */
#include "progression/UpgradeUIScreen.h"

#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Required.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/UpgradeButtonComponent.h"

namespace {

constexpr float BackdropAlpha = 0.8f;

} // namespace

void UpgradeUIScreen::Show() {
    Open();
    engine::GameObject& panel = engine::Required(upgradesWindow.Get(), "UpgradeUIScreen upgradesWindow");
    engine::Image& backdrop = engine::Required(background.Get(), "UpgradeUIScreen background");
    engine::TweenService& tweens = engine::Tweens();
    // The tween below grows the panel from this zero, whatever scale it had before.
    panel.transform().SetLocalScale(engine::Vec3{0});
    tweens.Kill(panel.transform());
    tweens.Kill(backdrop);
    panel.SetActive(true);
    engine::PlaySound("window.open");
    // The window works while the game's time is slowed or paused.
    tweens.Fade(backdrop, BackdropAlpha, animDuration).SetUpdate(true);
    tweens.Scale(panel.transform(), 1.0f, animDuration).SetUpdate(true).OnComplete([this] {
        OnScreenOpen.Invoke();
    });
}

void UpgradeUIScreen::Hide(bool needAnim, std::function<void()> onHidden) {
    engine::Button& close = engine::Required(closeButton.Get(), "UpgradeUIScreen closeButton");
    engine::GameObject& panel = engine::Required(upgradesWindow.Get(), "UpgradeUIScreen upgradesWindow");
    engine::Image& backdrop = engine::Required(background.Get(), "UpgradeUIScreen background");
    // Disabled until hidden, so a second press cannot start a second hide.
    close.interactable = false;
    OnStartHide.Invoke();
    // The quiet hide at start-up is no window closing for the player.
    if (needAnim) {
        engine::PlaySound("window.close");
    }
    engine::TweenService& tweens = engine::Tweens();
    tweens.Kill(panel.transform());
    tweens.Kill(backdrop);
    tweens.Fade(backdrop, 0.0f, animDuration);
    // The completion may run after this call has returned, so it holds a Ref and checks it instead
    // of keeping the plain reference.
    engine::Ref<engine::Button> closeRef(close);
    // A quiet hide uses a zero duration instead of a separate branch, so both kinds end in the
    // same completion.
    tweens.Scale(panel.transform(), 0.0f, needAnim ? animDuration : 0.0f)
        .OnComplete([this, closeRef, onHidden = std::move(onHidden)] {
            if (engine::Button* b = closeRef.Get()) {
                b->interactable = true;
            }
            // The screen closes first, so onHidden runs after Close has been called.
            Close();
            if (onHidden) {
                onHidden();
            }
        });
}

void UpgradeUIScreen::Subscribe() {
    engine::Required(closeButton.Get(), "UpgradeUIScreen closeButton").onClick.AddListener([this] {
        OnClickClose.Invoke();
    });
    // The window starts out hidden, with no sound and no callback.
    Hide(false, nullptr);
}
