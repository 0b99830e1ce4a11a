/*
 * Ties each render data type to the name content uses for it, in the global registry; call it
 * before loading content that names them.
 */
#include "engine/render_data/RenderDataTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render_data/Material.h"
#include "engine/render_data/MeshRenderer.h"
#include "engine/render_data/ParticleEffect.h"

namespace engine {

void RegisterRenderDataTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterAsset<Material>("Material");
    r.RegisterComponent<MeshRenderer>("MeshRenderer");
    r.RegisterComponent<ParticleEffect>("ParticleEffect");
}

} // namespace engine
