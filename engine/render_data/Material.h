#pragma once
// Surface description shared by every renderer that names it. The asset is
// read-only at run time; a renderer that needs its own colour (a fade, a
// highlight) asks for an instance with MeshRenderer::material().
#include "engine/core/Asset.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Material : public Asset {
public:
    Color color{1, 1, 1, 1};
    bool emission = false;
    Color emissionColor{0, 0, 0, 1};
    float emissionIntensity = 1;
    // Whether colour alpha blends (faded icons, ghost previews).
    bool transparent = false;

    // A run-time copy with the same values, owned by the caller.
    std::unique_ptr<Material> Clone() const;

    template <class F> static void Fields(F& f) {
        f("color", &Material::color);
        f("emission", &Material::emission);
        f("emissionColor", &Material::emissionColor);
        f("emissionIntensity", &Material::emissionIntensity);
        f("transparent", &Material::transparent);
    }
};

} // namespace engine
