#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCameraTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterComponents<Camera, VirtualCamera>();
}

} // namespace engine
