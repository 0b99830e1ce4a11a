#pragma once
// Puts the current preference store into frame writes for as long as the
// world lives: the writes a frame makes are handed to the store's writer at
// its very end, all of them before a scene is replaced, and the rest when the
// world goes.
#include "engine/core/Service.h"

namespace engine {

class FrameWritesService final : public Service {
public:
    explicit FrameWritesService(World& world);
    ~FrameWritesService() override;

    // After every other service's late step.
    int Order() const override { return 1'000'000; }
    void LateStep() override;
    void SceneUnloading() override;
};

} // namespace engine
