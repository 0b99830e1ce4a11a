/*
 * Puts both camera components in the global type registry, under the names by which they can be
 * looked up.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCameraTypes() {
    auto& r = TypeRegistry::Global();
    r.RegisterComponent<Camera>("Camera");
    r.RegisterComponent<VirtualCamera>("VirtualCamera");
}

} // namespace engine
