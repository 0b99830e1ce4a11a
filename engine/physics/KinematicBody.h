#pragma once
// Marks the colliders of its object as a moving body, so they raise trigger
// and contact events against static colliders. Moved by code only.
#include "engine/core/Component.h"

namespace engine {

class KinematicBody : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
