#pragma once
// Keeps a world-space label or icon parallel to the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
} // namespace engine

class LookAtCameraComponent : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _mainCam;
    // What the last turn was worked out from, and what it gave: with the same
    // camera, the same place and the same parent it would give the same again
    // (and turning marks everything below the label to be placed anew).
    struct Facing {
        engine::Vec3 forward{0}, up{0}, position{0};
        engine::Quat parent{0, 0, 0, 0}, local{0, 0, 0, 0};
    };
    Facing _faced;
};
