#pragma once
// Easing curves: map a tween's linear progress 0..1 to the eased progress.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curves other than the two below, for 0 < t < 1.
float EvaluateCurve(Ease ease, float t);

// Every curve gives exactly 0 at 0 and exactly 1 at 1; back and elastic
// overshoot in between. The default and the linear curve inline: nearly
// every tween uses one of them.
inline float Evaluate(Ease ease, float t) {
    // The ends are pinned so that every tween lands exactly on its end value.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    if (ease == Ease::OutQuad) {
        return 1 - (1 - t) * (1 - t);
    }
    if (ease == Ease::Linear) {
        return t;
    }
    return EvaluateCurve(ease, t);
}

} // namespace engine
