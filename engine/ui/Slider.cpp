/*
 * Changes to the value, the range or the rounding pass through SetValue, which constrains the
 * number and notifies listeners only on a difference; SetValueWithoutNotify constrains but stays
 * silent. A drag becomes a fraction of the rect's width and takes the same path.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
    // The ends may be set in either order, and std::clamp needs the lower one first.
    const float lo = std::min(low, high);
    const float hi = std::max(low, high);
    v = std::clamp(v, lo, hi);
    if (whole) {
        // In a range of 0 to 2.5, 2.5 rounds to 3 and is brought back to 2.
        v = std::round(v);
        // Rounding can step out of a range with fractional ends.
        if (v > hi) {
            v = std::floor(hi);
        }
        if (v < lo) {
            v = std::ceil(lo);
        }
    }
    return v;
}

float Slider::normalizedValue() const {
    if (high == low) {
        return 0;
    }
    return math::Clamp01((current - low) / (high - low));
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    if (next == current) {
        return;
    }
    // Stored before the event, so a listener that reads value() sees the new number.
    current = next;
    onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float v) {
    current = Constrain(v);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(low + (high - low) * math::Clamp01(t));
}

void Slider::SetMinValue(float v) {
    low = v;
    SetValue(current);
}

void Slider::SetMaxValue(float v) {
    high = v;
    SetValue(current);
}

void Slider::SetWholeNumbers(bool on) {
    whole = on;
    SetValue(current);
}

void Slider::DragTo(Vec2 pointer) {
    if (!interactable) {
        return;
    }
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) {
        return;
    }
    const ScreenRect r = rt->Rect();
    if (r.size.x <= 0) {
        return;
    }
    // A rect starting at 100 and 200 wide turns x = 150 into 0.25; positions beyond the edges
    // clamp to 0 or 1.
    SetNormalizedValue((pointer.x - r.min.x) / r.size.x);
}

} // namespace engine
