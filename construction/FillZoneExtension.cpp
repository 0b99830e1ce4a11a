/*
 * Drives a ring by a fill tween whose presence also serves as the "running" flag. The sound handle
 * lives on the filler, so a later call can stop what an earlier one started. A completed fill
 * leaves the ring visible until the exit call hides it.
 */
#include "construction/FillZoneExtension.h"

#include "construction/ZoneFillerComponent.h"
#include "engine/audio/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"

void FillZoneExtension::EnterFillZone(ZoneFillerComponent& zoneFiller, std::function<void()> onComplete,
                                      float duration) {
    engine::Image& image = *zoneFiller.FillImage;
    engine::TweenService& tweens = engine::Tweens();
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
