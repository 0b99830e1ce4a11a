#pragma once
// Fits the cameras' field of view to the screen: every screen shows the
// horizontal angle the authored vertical angle gives at the design aspect ratio.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/Installer.h"

#include <utility>
#include <vector>

namespace engine {
class Camera;
}

namespace Corvel {

class CameraInstaller : public Installer {
public:
    bool scaleFOV = false;
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Vec2 targetResolution{1080, 1920};
    // Lower bound in x, upper bound in y.
    engine::Vec2 screenRatioClamp{0, 1};

    int Order() const override { return 1000; }
    void Process() override;
    void Resize();
    void AddCamera(engine::Camera& camera, bool autoResize);

    // The field of view (or orthographic size) for a base value; single precision throughout.
    static float FitAngle(float baseDegrees, float designAspect, float screenAspect);

    template <class F> static void Fields(F& f) {
        f("scaleFOV", &CameraInstaller::scaleFOV);
        f("allCameras", &CameraInstaller::allCameras);
        f("clampAspectRatio", &CameraInstaller::clampAspectRatio);
        f("cameras", &CameraInstaller::cameras);
        f("targetResolution", &CameraInstaller::targetResolution);
        f("screenRatioClamp", &CameraInstaller::screenRatioClamp);
    }

private:
    static float BaseValue(const engine::Camera& camera);
    // Each managed camera's base value, taken once, in insertion order.
    std::vector<std::pair<engine::Ref<engine::Camera>, float>> fovDictionary;
};

} // namespace Corvel
