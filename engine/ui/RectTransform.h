#pragma once
// Layout rectangle of a UI element, relative to its parent's rectangle:
// anchors are fractions of the parent, the pivot a fraction of this rect,
// anchoredPosition and sizeDelta in canvas units (scaled to pixels by the
// canvas). The object's transform local scale scales the rect about its pivot,
// and its local position (x, y) moves the rect from its anchored place, so a
// tween of an element's position moves what is drawn: canvas units on a
// screen-space canvas, metres on a world-space one (as for any child object).
// A root canvas's own transform places a world-space canvas and is ignored on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};

    // The rect in screen pixels (origin bottom-left) for screen-space canvases;
    // in canvas units around the canvas origin for world-space ones.
    ScreenRect Rect() const;
    // Pixels per canvas unit at this element (canvas scale times parents' scales).
    float Scale() const;
    // The pivot point in pixels; setting it moves anchoredPosition.
    Vec2 ScreenPosition() const;
    void SetScreenPosition(Vec2 pixels);
    Canvas* canvas() const;

    template <class F> static void Fields(F& f) {
        f("anchorMin", &RectTransform::anchorMin);
        f("anchorMax", &RectTransform::anchorMax);
        f("pivot", &RectTransform::pivot);
        f("anchoredPosition", &RectTransform::anchoredPosition);
        f("sizeDelta", &RectTransform::sizeDelta);
    }

private:
    struct Layout {
        ScreenRect rect;
        Vec2 scale{1}; // pixels per canvas unit, per axis, for children
    };
    Layout Resolve() const;
    // The transform's local position in this canvas's layout units.
    Vec2 LocalOffset() const;
    // The parent's layout: the rect this one anchors to.
    Layout ParentLayout() const;
};

// Where an object stands for effects that fly between the map and the HUD:
// a UI element by its rect's pivot in screen pixels (z 0), anything else by
// its transform's world position. Setting it moves whichever that is.
Vec3 PlacedPoint(const Transform& t);
void SetPlacedPoint(Transform& t, const Vec3& p);

} // namespace engine
