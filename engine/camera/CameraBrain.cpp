#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

float Ease(BlendStyle style, float t) {
    t = math::Clamp01(t);
    switch (style) {
    case BlendStyle::Cut:
        return 1;
    case BlendStyle::Linear:
        return t;
    case BlendStyle::EaseInOut:
        break;
    }
    // Starts and ends at zero speed: a quarter of the way through the time gives about 0.16 of the
    // distance.
    return t * t * (3 - 2 * t);
}

} // namespace

VirtualCamera* CameraBrain::Pick() const {
    VirtualCamera* best = nullptr;
    world.scene().ForEachRegistered<VirtualCamera>([&best](VirtualCamera& v) {
        if (!v.isActiveAndEnabled()) {
            return;
        }
        // The highest priority wins, and among equals the one with the later activation stamp.
        if (best == nullptr || v.priority() > best->priority() ||
            (v.priority() == best->priority() && v.activationStamp() > best->activationStamp())) {
            best = &v;
        }
    });
    return best;
}

void CameraBrain::BeginBlendTo(VirtualCamera* next) {
    // Must be read before live is replaced. With no camera live before, the new one is cut to,
    // since there is no shot to blend from.
    const bool hadLive = live.Get() != nullptr;
    live.Reset(next);
    const Camera* cam = Camera::main();
    blending = false;
    if (next == nullptr || !hadLive || cam == nullptr || blendStyle == BlendStyle::Cut || blendTime <= 0) {
        return;
    }
    // From wherever the camera stands, which may be halfway through another blend.
    from = {cam->transform().position(), cam->transform().rotation(), cam->fieldOfView};
    blending = true;
    blendElapsed = 0;
}

VirtualCamera* CameraBrain::Live() {
    VirtualCamera* next = Pick();
    if (next != live.Get()) {
        BeginBlendTo(next);
    }
    return live.Get();
}

void CameraBrain::LateStep() {
    VirtualCamera* current = Live();
    Camera* cam = Camera::main();
    if (current == nullptr || cam == nullptr) {
        return;
    }
    // The target pose is worked out anew each frame while from stays fixed, so a blend ends on a
    // moving camera's current pose.
    CameraPose pose = current->UpdatePose(*cam);
    // A pose without a field of view keeps the camera's own, so the blend does not pull it towards
    // 0.
    const float ownFov = pose.fieldOfView > 0 ? pose.fieldOfView : cam->fieldOfView;
    if (blending) {
        blendElapsed += Time::deltaTime();
        // Tolerates the rounding of summed frame times, so 120 frames of 1/60 s end a 2 s blend.
        if (blendElapsed >= blendTime - 1e-4f) {
            blending = false;
        } else {
            const float k = Ease(blendStyle, blendElapsed / blendTime);
            pose.position = from.position + (pose.position - from.position) * k;
            pose.rotation = math::Slerp(from.rotation, pose.rotation, k);
            pose.fieldOfView = from.fieldOfView + (ownFov - from.fieldOfView) * k;
        }
    }
    cam->transform().SetPosition(pose.position);
    cam->transform().SetRotation(pose.rotation);
    if (pose.fieldOfView > 0) {
        cam->fieldOfView = pose.fieldOfView;
    }
}

void CameraBrain::SceneUnloading() {
    // With live empty, the first camera of the next scene is cut to instead of blended from the
    // old view.
    live.Reset();
    blending = false;
}

} // namespace engine
