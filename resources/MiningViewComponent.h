#pragma once
// The look of a mining place: one visible chunk disappears per hit, and the
// whole model pops back when the place has grown again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class MeshRenderer;
class ParticleEffect;
class Transform;
} // namespace engine

class MiningViewComponent : public engine::Component {
public:
    void SetView(int hitsCurrent, int allHits, bool needAnim);

    int ShownChunks() const { return _index; }

    engine::Ref<engine::Transform> model;
    engine::Ref<engine::ParticleEffect> effect;

    template <class F> static void Fields(F& f) {
        f("model", &MiningViewComponent::model);
        f("effect", &MiningViewComponent::effect);
    }

private:
    void GatherMeshes();

    bool gathered = false;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
    int _index = 0;
};
