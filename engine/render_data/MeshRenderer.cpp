/*
 * Chooses the colours a renderer draws with and creates its own material on demand. Once
 * material() has run, the instance decides both colours, and overrideColor and color go unread
 * until ResetMaterial drops it.
 */
#include "engine/render_data/MeshRenderer.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!instance) {
        if (sharedMaterial != nullptr) {
            instance = sharedMaterial->Clone();
        } else {
            instance = std::make_unique<Material>();
        }
        // An authored tint is what this renderer showed, so the instance keeps it.
        if (overrideColor) {
            instance->color = color;
        }
    }
    return *instance;
}

Color MeshRenderer::DrawColor() const {
    if (instance) {
        return instance->color;
    }
    if (overrideColor) {
        return color;
    }
    return sharedMaterial != nullptr ? sharedMaterial->color : Color{};
}

Color MeshRenderer::DrawEmission() const {
    const Material* m = instance ? instance.get() : sharedMaterial;
    if (m == nullptr || !m->emission) {
        return Color{0, 0, 0, 1};
    }
    const float k = m->emissionIntensity;
    // The product is not clamped: red 0.5 at intensity 4 gives 2.
    return Color{m->emissionColor.r * k, m->emissionColor.g * k, m->emissionColor.b * k, 1};
}

} // namespace engine
