#include "construction/ZoneFillerComponent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

void ZoneFillerComponent::Start() {
    transform().SetRotation(transform().localRotation());
    // A hint drawn over the scene lies on a canvas of its own beside the ring; it lies as the ring does.
    engine::Text* hint = HintText.Get();
    engine::Canvas* canvas =
        hint != nullptr ? hint->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
    if (canvas != nullptr && &canvas->gameObject() != &gameObject()) {
        canvas->transform().SetRotation(transform().rotation());
    }
}
