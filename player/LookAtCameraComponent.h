#pragma once
// Keeps a world-space label or icon parallel to the screen.
#include "engine/core/Component.h"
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
};
