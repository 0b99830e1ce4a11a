#pragma once
// The look of a mining place: one visible chunk disappears per hit, and the
// whole model pops back when the place has grown again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Collider;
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
    // The solid body of the place; it blocks only while the model is seen.
    engine::Ref<engine::Collider> obstacle;

    template <class F> static void Fields(F& f) {
        f("model", &MiningViewComponent::model);
        f("effect", &MiningViewComponent::effect);
        f("obstacle", &MiningViewComponent::obstacle);
    }

private:
    void GatherMeshes();
    void SetBlocking(bool on) const;

    bool gathered = false;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
    int _index = 0;
};
