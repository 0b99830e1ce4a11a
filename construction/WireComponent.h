#pragma once
// One wire on the map: hidden, gray (present) or lit (connected) for the
// building of its type.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class ParticleEffect;
} // namespace engine

class WireComponent : public engine::Component {
public:
    EObjectType ObjectType = EObjectType::None;
    const engine::Material* ActiveMat = nullptr;
    const engine::Material* GrayMat = nullptr;
    bool NeedShow = false;

    // Collects the hierarchy's effects and meshes; effects wait hidden.
    void Start() override;
    void WireStatus(bool active, bool connected);
    // Shown and connected: energy runs through it.
    bool Lit() const { return lit; }

    const std::vector<engine::Ref<engine::MeshRenderer>>& Meshes() const { return _meshes; }

    template <class F> static void Fields(F& f) {
        f("ObjectType", &WireComponent::ObjectType);
        f("ActiveMat", &WireComponent::ActiveMat);
        f("GrayMat", &WireComponent::GrayMat);
        f("NeedShow", &WireComponent::NeedShow);
    }

private:
    void Prepare();

    bool prepared = false;
    bool lit = false;
    std::vector<engine::Ref<engine::ParticleEffect>> _effects;
    std::vector<engine::Ref<engine::MeshRenderer>> _meshes;
};
