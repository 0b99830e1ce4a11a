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
    const Vec3 right = rotation * math::Right;
    const Vec3 up = rotation * math::Up;
    const float aspect = view.aspect();
    const Vec3 toward = (place->position() - followed) * frameShare;
    // Half the screen's height at a point's depth is depth * tangent (a perspective
    // view) or the size (orthographic); its width is that times the aspect. The
    // pan moves the eye, so a point's depth changes with it.
    const float tangent = view.orthographic ? 0 : std::tan(glm::radians(fov) * 0.5f);
    // The largest share s of the pan that keeps the target's body within the
    // reach: a corner's bound |a - s b| <= reach (h0 - s h1) is linear in s.
    float share = 1;
    const auto keep = [&share](float a, float b, float h0, float h1, float reach) {
        for (const float sign : {1.0f, -1.0f}) {
            const float room = reach * h0 - sign * a;
            const float shrink = reach * h1 - sign * b;
            if (room < 0) {
                share = 0; // already beyond the reach unpanned: do not pan further out
            } else if (shrink > math::Epsilon) {
                share = std::min(share, room / shrink);
            }
        }
    };
    for (int corner = 0; corner < 8; ++corner) {
        // The target's body: its foot and its top, each widened by the radius on screen.
        const Vec3 side = corner & 2 ? right : up;
        const Vec3 r = followed + Vec3{0, corner & 1 ? frameHeight : 0, 0} +
                       side * (corner & 4 ? frameRadius : -frameRadius) - eye;
        if (glm::dot(r, forward) <= math::Epsilon) {
            return Vec3{0};
        }
        const float h0 = view.orthographic ? view.orthographicSize : glm::dot(r, forward) * tangent;
        const float h1 = glm::dot(toward, forward) * tangent;
        keep(glm::dot(r, right), glm::dot(toward, right), h0 * aspect, h1 * aspect, frameReach.x);
        keep(glm::dot(r, up), glm::dot(toward, up), h0, h1, frameReach.y);
    }
    return toward * share;
}

} // namespace engine
