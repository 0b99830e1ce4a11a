#pragma once
// Puts the main camera where the live virtual camera says, after the frame's
// after-frame callbacks. A change of live camera blends from wherever the
// main camera stood over blendTime seconds (ease in-out); Live() sees a
// priority change at once, the blend follows in the camera pass.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

enum class BlendStyle { Cut, Linear, EaseInOut };

class CameraBrain : public Service {
public:
    explicit CameraBrain(World& w) : Service(w) {}

    float blendTime = 2;
    BlendStyle blendStyle = BlendStyle::EaseInOut;

    // The virtual camera that is live now (null when there is none).
    VirtualCamera* Live();
    bool IsBlending() const { return blending; }

    void LateStep() override;
    void SceneUnloading() override;

private:
    VirtualCamera* Pick() const;
    void BeginBlendTo(VirtualCamera* next);

    Ref<VirtualCamera> live;
    CameraPose from;
    bool blending = false;
    float blendElapsed = 0;
};

} // namespace engine
