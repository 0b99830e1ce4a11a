#pragma once
// Something a canvas draws (an image, a text label). Graphics are drawn in
// hierarchy order within a canvas, canvases by sorting order; presses hit the
// topmost raycast target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Active, enabled and under an active, enabled canvas.
    bool IsDrawn() const;

    template <class F> static void Fields(F& f) {
        f("color", &Graphic::color);
        f("raycastTarget", &Graphic::raycastTarget);
    }

protected:
    Graphic() = default;
};

} // namespace engine
