/*
 * Finds the graphic's rect and root canvas afresh on each call, so no cached pointer can go stale
 * when the hierarchy changes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    Canvas* c = gameObject().GetComponentInParent<Canvas>();
    return c != nullptr ? c->rootCanvas() : nullptr;
}

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) {
        return false;
    }
    const Canvas* c = canvas();
    // Only the outermost canvas is tested here, not nested ones in between.
    return c != nullptr && c->isActiveAndEnabled();
}

} // namespace engine
