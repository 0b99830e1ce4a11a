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
    engine::Transform& self = transform();
    const Facing now{view.forward(), view.up(), self.position(),
                     self.parent() != nullptr ? self.parent()->rotation() : engine::math::Identity,
                     self.localRotation()};
    if (now.forward == _faced.forward && now.up == _faced.up && now.position == _faced.position &&
        now.parent == _faced.parent && now.local == _faced.local) {
        return;
    }
    self.LookAt(now.position + now.forward, now.up);
    _faced = now;
    _faced.local = self.localRotation();
}
