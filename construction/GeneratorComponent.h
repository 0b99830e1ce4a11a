#pragma once
// A hub the wires of several buildings run through; it lights up for good
// once one of them is connected.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "model/GameEnums.h"

#include <vector>

namespace engine {
class GameObject;
} // namespace engine

class GeneratorComponent : public engine::Component {
public:
    engine::Ref<engine::GameObject> workEffect;
    engine::Ref<engine::GameObject> lightEffect;
    std::vector<EObjectType> types;

    const std::vector<EObjectType>& Types() const { return types; }
    bool Contains(EObjectType type) const;

    void Start() override;
    void Work();

    template <class F> static void Fields(F& f) {
        f("workEffect", &GeneratorComponent::workEffect);
        f("lightEffect", &GeneratorComponent::lightEffect);
        f("types", &GeneratorComponent::types);
    }

private:
    bool _work = false;
};
