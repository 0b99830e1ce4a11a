#pragma once
// A value between minValue and maxValue, shown as a bar and draggable along
// its rect from left to right when interactable.
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public PointerTarget {
public:
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float value() const { return current; }
    float maxValue() const { return high; }
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;

    // Clamped to the range and rounded when whole numbers; raises
    // onValueChanged only when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);
    // Changing the range re-clamps the value (and notifies if it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    void Awake() override { current = Constrain(current); }
    void OnPointerDown(const PointerEvent& e) override { DragTo(e.position); }
    void OnPointerMove(const PointerEvent& e) override { DragTo(e.position); }

    template <class F> static void Fields(F& f) {
        f("interactable", &Slider::interactable);
        f("minValue", &Slider::low);
        f("maxValue", &Slider::high);
        f("wholeNumbers", &Slider::whole);
        f("value", &Slider::current);
    }

private:
    float Constrain(float v) const;
    void DragTo(Vec2 pointer);

    float low = 0;
    float high = 1;
    float current = 0;
    bool whole = false;
};

} // namespace engine
