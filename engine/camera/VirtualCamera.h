#pragma once
// A placement the main camera can take: it follows a target at an offset and
// looks at another. The camera brain makes the one with the highest priority
// live; among equals, the one most recently raised or enabled wins.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine {

// Where a virtual camera puts the main camera.
struct CameraPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 0; // 0: leave the camera's own
};

class VirtualCamera : public Component {
public:
    using RegistryTag = VirtualCamera; // the brain looks for the live one every frame
    Ref<Transform> follow;
    // World-space offset from the follow target.
    Vec3 followOffset{0, 10, -10};
    Ref<Transform> lookAt;
    // Vertical degrees; 0 keeps the main camera's own field of view.
    float fieldOfView = 0;

    int priority() const { return prio; }
    // A change of priority counts as the most recent activation for ties.
    void SetPriority(int value);
    uint64_t activationStamp() const { return stamp; }

    Ref<Transform>& Follow() { return follow; }
    Ref<Transform>& LookAt() { return lookAt; }

    // Where this camera stands now; also moves its own transform there.
    CameraPose UpdatePose();

    void OnEnable() override;

    template <class F> static void Fields(F& f) {
        f("priority", &VirtualCamera::prio);
        f("follow", &VirtualCamera::follow);
        f("followOffset", &VirtualCamera::followOffset);
        f("lookAt", &VirtualCamera::lookAt);
        f("fieldOfView", &VirtualCamera::fieldOfView);
    }

private:
    int prio = 10;
    uint64_t stamp = 0;
};

} // namespace engine
