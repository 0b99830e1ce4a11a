#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Later activations win ties; one counter for all worlds is enough for order.
uint64_t NextStamp() {
    static uint64_t counter = 0;
    return ++counter;
}

} // namespace

void VirtualCamera::SetPriority(int value) {
    if (value != prio) {
        prio = value;
        stamp = NextStamp();
    }
}

void VirtualCamera::OnEnable() {
    stamp = NextStamp();
    if (World* w = World::TryCurrent()) {
        w->GetService<CameraBrain>();
    }
}

CameraPose VirtualCamera::UpdatePose() {
    Transform& self = transform();
    if (const Transform* target = follow.Get()) {
        self.SetPosition(target->position() + followOffset);
    }
    if (const Transform* target = lookAt.Get()) {
        const Vec3 toTarget = target->position() - self.position();
        if (glm::length(toTarget) > math::Epsilon) {
            self.SetRotation(math::LookRotation(toTarget));
        }
    }
    return {self.position(), self.rotation(), fieldOfView};
}

} // namespace engine
