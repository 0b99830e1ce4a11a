#pragma once
// Advances every active, enabled animator once per frame, after tweens, and
// delivers their animation events.
#include "engine/core/Service.h"

namespace engine {

class AnimationService : public Service {
public:
    explicit AnimationService(World& w) : Service(w) {}

    int Order() const override { return 200; }
    void FrameStep() override;
};

} // namespace engine
