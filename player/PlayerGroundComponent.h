#pragma once
// Pulls the player down onto the ground every frame. The pull grows per
// frame, not per second, and is kept on landing: the walk was tuned with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class CharacterController;
} // namespace engine

class PlayerGroundComponent : public engine::Component {
public:
    void NeedGrounded(bool status) { _needGrounded = status; }

    bool IsGrounded() const { return _isGrounded; }
    bool NeedsGrounding() const { return _needGrounded; }
    float VerticalVelocity() const { return _verticalVel; }

    void Start() override;
    void Update() override;

private:
    bool _isGrounded = false;
    bool _needGrounded = true;
    float _verticalVel = 0;
    engine::Vec3 _moveVector{0};
    engine::Ref<engine::CharacterController> _controller;
};
