#include "player/LookAtCameraComponent.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

void LookAtCameraComponent::Start() {
    _mainCam.Reset(engine::Camera::main());
}

void LookAtCameraComponent::LateUpdate() {
    engine::Camera* camera = _mainCam.Get();
    if (camera == nullptr) {
        return;
    }
    // Face the way the camera faces, not toward its position.
    const engine::Transform& view = camera->transform();
    transform().LookAt(transform().position() + view.forward(), view.up());
}
