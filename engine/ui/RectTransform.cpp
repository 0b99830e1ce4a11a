#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vec2 ScaleXY(const Transform& t) {
    const Vec3 s = t.localScale();
    return {s.x, s.y};
}

} // namespace

Canvas* RectTransform::canvas() const {
    Canvas* c = gameObject().GetComponentInParent<Canvas>();
    return c != nullptr ? c->rootCanvas() : nullptr;
}

RectTransform::Layout RectTransform::ParentLayout() const {
    // The root canvas's own rect is the whole screen (or, in world space, its size around its origin).
    if (const Canvas* own = gameObject().GetComponent<Canvas>(); own != nullptr && own->rootCanvas() == own) {
        if (own->isScreenSpace()) {
            const World* world = World::TryCurrent();
            const Vec2 screen = world != nullptr ? world->screenSize() : own->referenceResolution;
            return {{Vec2{0}, screen}, Vec2{own->ScaleFactor()}};
        }
        // Puts the pivot at the origin: a size of 200 by 100 with a centred pivot starts at (-100,
        // -50).
        return {{-sizeDelta * pivot, sizeDelta}, Vec2{1}};
    }
    // Parents without a RectTransform are passed over, so their own position and scale do not
    // enter the layout.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const RectTransform* parent = t->gameObject().GetComponent<RectTransform>()) {
            return parent->Resolve();
        }
    }
    // Outside any rect: the screen, at the nearest canvas's scale.
    const Canvas* c = canvas();
    const World* world = World::TryCurrent();
    const Vec2 screen = world != nullptr ? world->screenSize() : Vec2{1080, 1920};
    return {{Vec2{0}, screen}, Vec2{c != nullptr ? c->ScaleFactor() : 1.0f}};
}

RectTransform::Layout RectTransform::Resolve() const {
    const Layout parent = ParentLayout();
    // ParentLayout has already returned the root canvas's own rect; applying anchors and the
    // transform to it would count them twice.
    if (const Canvas* own = gameObject().GetComponent<Canvas>(); own != nullptr && own->rootCanvas() == own) {
        return parent;
    }
    // With a parent 1000 wide starting at 0, scale 2, both anchors and the pivot at 0.5, width 100
    // and position 10, lo and hi are 500, the size is 200 and the pivot lands at 520, so the rect
    // runs from 420 to 620.
    const Vec2 lo = parent.rect.min + anchorMin * parent.rect.size;
    const Vec2 hi = parent.rect.min + anchorMax * parent.rect.size;
    const Vec2 own = ScaleXY(transform());
    const Vec2 size = ((hi - lo) + sizeDelta * parent.scale) * own;
    const Vec2 pivotPoint = lo + (hi - lo) * pivot + (anchoredPosition + LocalOffset()) * parent.scale;
    return {{pivotPoint - size * pivot, size}, parent.scale * own};
}

Vec2 RectTransform::LocalOffset() const {
    const Vec3 local = transform().localPosition();
    const Vec2 offset{local.x, local.y};
    // A world-space canvas is an object in the world: its elements move in metres
    // like any other child, and the layout counts worldScale metres to a unit.
    const Canvas* root = canvas();
    // At a worldScale of 0.01, a local x of 0.5 metres becomes 50 units. A scale of zero or less
    // skips the division.
    if (root != nullptr && !root->isScreenSpace() && root->worldScale > 0) {
        return offset / root->worldScale;
    }
    return offset;
}

ScreenRect RectTransform::Rect() const {
    return Resolve().rect;
}

float RectTransform::Scale() const {
    return Resolve().scale.x;
}

Vec2 RectTransform::ScreenPosition() const {
    const ScreenRect r = Rect();
    return r.min + r.size * pivot;
}

void RectTransform::SetScreenPosition(Vec2 pixels) {
    const Layout parent = ParentLayout();
    const Vec2 delta = pixels - ScreenPosition();
    // The parent's scale is used because Resolve multiplies anchoredPosition by it, without this
    // element's own scale. A zero axis divides by 1 instead.
    const Vec2 scale{parent.scale.x != 0 ? parent.scale.x : 1, parent.scale.y != 0 ? parent.scale.y : 1};
    anchoredPosition += delta / scale;
}

Vec3 PlacedPoint(const Transform& t) {
    if (const auto* rect = t.gameObject().GetComponent<RectTransform>()) {
        const Vec2 p = rect->ScreenPosition();
        return {p.x, p.y, 0};
    }
    return t.position();
}

void SetPlacedPoint(Transform& t, const Vec3& p) {
    if (auto* rect = t.gameObject().GetComponent<RectTransform>()) {
        rect->SetScreenPosition({p.x, p.y});
    } else {
        t.SetPosition(p);
    }
}

} // namespace engine
