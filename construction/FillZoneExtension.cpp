#include "construction/FillZoneExtension.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
constexpr float HintSeconds = 2.5f;
constexpr float HintFade = 0.4f;
} // namespace

void FillZoneExtension::EnterFillZone(ZoneFillerComponent& zoneFiller, std::function<void()> onComplete,
                                      float duration) {
    engine::Image& image = *zoneFiller.FillImage;
    engine::TweenService& tweens = engine::Tweens();
    // The ring keeps no state of its own: a zone is filling exactly while its
    // image has a fill tween, so a second entry does not restart it and
    // leaving (which kills the tween) is what cancels it.
    if (tweens.IsTweening(image)) {
        return;
    }
    image.SetFillAmount(0);
    image.gameObject().SetActive(true);
    // Stops a sound left by an earlier fill before its handle is overwritten.
    engine::StopSound(zoneFiller.fillSound);
    zoneFiller.fillSound = engine::PlaySoundAt("zone.fill", zoneFiller.transform().position());
    tweens.FillAmount(image, 1, duration).OnComplete([callback = std::move(onComplete)] {
        // Calling an empty std::function would throw.
        if (callback) {
            callback();
        }
    });
}

void FillZoneExtension::ExitFillZone(ZoneFillerComponent& zoneFiller) {
    engine::Image& image = *zoneFiller.FillImage;
    engine::Tweens().Kill(image);
    image.gameObject().SetActive(false);
    engine::StopSound(zoneFiller.fillSound);
}

void FillZoneExtension::ShowHint(ZoneFillerComponent& zoneFiller, const std::string& text) {
    engine::Text* label = zoneFiller.HintText.Get();
    if (label == nullptr || text.empty()) {
        return;
    }
    engine::TweenService& tweens = engine::Tweens();
    tweens.Kill(*label);
    tweens.Kill(label->transform());
    label->SetText(text);
    label->SetAlpha(1.0f);
    label->gameObject().SetActive(true);
    label->transform().SetLocalScale(engine::Vec3{0.6f});
    tweens.Scale(label->transform(), 1.0f, 0.2f);
    engine::Ref<engine::GameObject> hide(label->gameObject());
    tweens.Fade(*label, 0.0f, HintFade).SetDelay(HintSeconds).OnComplete([hide] {
        if (engine::GameObject* o = hide.Get()) {
            o->SetActive(false);
        }
    });
}
