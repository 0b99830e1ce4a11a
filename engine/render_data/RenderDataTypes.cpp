#include "engine/render_data/RenderDataTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"

namespace engine {

void RegisterRenderDataTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAssets<Material>();
    r.RegisterComponents<MeshRenderer, ParticleEffect>();
}

} // namespace engine
