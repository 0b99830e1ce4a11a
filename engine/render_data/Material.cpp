/*
 * Copies a material value by value, including its id and typeName, so a new field must be added
 * here by hand.
 */
#include "engine/render_data/Material.h"

namespace engine {

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->id = id;
    copy->typeName = typeName;
    copy->color = color;
    copy->emission = emission;
    copy->emissionColor = emissionColor;
    copy->emissionIntensity = emissionIntensity;
    copy->transparent = transparent;
    return copy;
}

} // namespace engine
