#pragma once

namespace engine {

// Registers Camera and VirtualCamera as content types.
void RegisterCameraTypes();

} // namespace engine
