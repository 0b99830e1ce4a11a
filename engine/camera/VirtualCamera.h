#pragma once
// A placement the main camera can take: it follows a target at an offset and
// looks at another. The camera brain makes the one with the highest priority
// live; among equals, the one most recently raised or enabled wins.
// A following camera can also keep a second place in view: it pans part of
// the way toward it, never so far that its follow target nears the screen edge.
#include "engine/core/Component.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <cstdint>

namespace engine {

class Camera;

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
    // A place to keep in view beside the follow target (none: the target alone).
    // The view pans frameShare of the way from the target toward it, but the
    // target's body (a column frameRadius round it, frameHeight tall) stays
    // drawn within frameReach of the half-screen from its centre (x across,
    // y up); the pan eases in and out over about frameDamping seconds.
    Ref<Transform> frameTarget;
    float frameShare = 0.5f;
    Vec2 frameReach{0.5f, 0.5f};
    float frameRadius = 0;
    float frameHeight = 0;
    float frameDamping = 0.5f;

    int priority() const { return prio; }
    // A change of priority counts as the most recent activation for ties.
    void SetPriority(int value);
    uint64_t activationStamp() const { return stamp; }

    Ref<Transform>& Follow() { return follow; }

    // Where this camera stands now, seen through `view`; also moves its own
    // transform there. Called for the live camera once a frame.
    CameraPose UpdatePose(const Camera& view);

    void OnEnable() override;

    template <class F> static void Fields(F& f) {
        f("priority", &VirtualCamera::prio);
        f("follow", &VirtualCamera::follow);
        f("followOffset", &VirtualCamera::followOffset);
        f("lookAt", &VirtualCamera::lookAt);
        f("fieldOfView", &VirtualCamera::fieldOfView);
        f("frameTarget", &VirtualCamera::frameTarget);
        f("frameShare", &VirtualCamera::frameShare, Range<float>{0, 1});
        f("frameReach", &VirtualCamera::frameReach, [](const Vec2& v, ReadContext& ctx) {
            if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) {
                ctx.Fail("each part must be 0..1");
            }
        });
        f("frameRadius", &VirtualCamera::frameRadius, AtLeast(0.0f));
        f("frameHeight", &VirtualCamera::frameHeight, AtLeast(0.0f));
        f("frameDamping", &VirtualCamera::frameDamping, AtLeast(0.0f));
    }

private:
    int prio = 10;
    uint64_t stamp = 0;
    Vec3 pan{0};

    // The pan frameTarget asks for, for a target at `followed` seen from `eye`.
    Vec3 WantedPan(const Vec3& followed, const Vec3& eye, const Quat& rotation, const Camera& view,
                   float fov) const;
};

} // namespace engine
