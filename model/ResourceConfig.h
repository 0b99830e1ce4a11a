#pragma once
// Look of one resource: its icon and the templates of its pieces.
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Ref.h"
#include "engine/render_data/Sprite.h"
#include "model/GameEnums.h"

namespace engine {
class GameObject;
} // namespace engine

class ResourceConfig : public engine::Asset {
public:
    EResourceType Type = EResourceType::Money;
    engine::SpriteId Sprite;
    // The pooled 3D piece of this resource.
    engine::Ref<engine::GameObject> PieceTemplate;
    engine::Ref<engine::GameObject> FlyTemplate;

    template <class F> static void Fields(F& f) {
        // Money by default would be a second money configuration.
        f("Type", &ResourceConfig::Type, engine::Given{});
        f("Sprite", &ResourceConfig::Sprite);
        f("PieceTemplate", &ResourceConfig::PieceTemplate);
        f("FlyTemplate", &ResourceConfig::FlyTemplate);
    }
};
