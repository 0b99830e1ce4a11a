#include "engine/camera/VirtualCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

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

CameraPose VirtualCamera::UpdatePose(const Camera& view) {
    Transform& self = transform();
    const Transform* followed = follow.Get();
    Vec3 eye = followed != nullptr ? followed->position() + followOffset : self.position();
    Quat rotation = self.rotation();
    if (const Transform* target = lookAt.Get()) {
        const Vec3 toTarget = target->position() - eye;
        if (glm::length(toTarget) > math::Epsilon) {
            rotation = math::LookRotation(toTarget);
        }
    }
    if (followed != nullptr) {
        const float fov = fieldOfView > 0 ? fieldOfView : view.fieldOfView;
        const Vec3 wanted = WantedPan(followed->position(), eye, rotation, view, fov);
        // Frame-rate independent easing; no damping jumps straight there.
        const float k = frameDamping > 0 ? 1 - std::exp(-Time::deltaTime() / frameDamping) : 1;
        pan += (wanted - pan) * k;
        // Eye and look point move together: a pan, never a turn.
        eye += pan;
    }
    self.SetPosition(eye);
    self.SetRotation(rotation);
    return {eye, rotation, fieldOfView};
}

Vec3 VirtualCamera::WantedPan(const Vec3& followed, const Vec3& eye, const Quat& rotation, const Camera& view,
                              float fov) const {
    const Transform* place = frameTarget.Get();
    if (place == nullptr) {
        return Vec3{0};
    }
    const Vec3 forward = rotation * math::Forward;
    const float depth = glm::dot(followed - eye, forward);
    if (depth <= math::Epsilon) {
        return Vec3{0};
    }
    const float halfHeight =
        view.orthographic ? view.orthographicSize : depth * std::tan(glm::radians(fov) * 0.5f);
    const float halfWidth = halfHeight * view.aspect();
    const Vec3 toward = (place->position() - followed) * frameShare;
    // How far the pan moves the target across and up the screen, in metres at its depth.
    const float across = std::abs(glm::dot(toward, rotation * math::Right));
    const float upward = std::abs(glm::dot(toward, rotation * math::Up));
    float scale = 1;
    if (across > math::Epsilon) {
        scale = std::min(scale, frameReach.x * halfWidth / across);
    }
    if (upward > math::Epsilon) {
        scale = std::min(scale, frameReach.y * halfHeight / upward);
    }
    return toward * scale;
}

} // namespace engine
