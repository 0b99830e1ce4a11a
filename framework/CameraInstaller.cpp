/*
 * Process records an unscaled base value for each chosen camera, and Resize computes every fitted
 * value from that base and the current screen aspect. Because the base is kept apart from the
 * camera, repeated resizes do not build on each other. AddCamera brings in a camera later under
 * the same rule. With scaleFOV off, no camera is recorded or altered.
 */
#include "framework/CameraInstaller.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <cmath>
#include <sstream>

namespace Corvel {

void CameraInstaller::Process() {
    if (!scaleFOV) {
        return;
    }
    std::vector<engine::Camera*> list;
    if (allCameras) {
        list = gameObject().scene()->FindObjectsOfType<engine::Camera>();
    } else {
        for (const auto& ref : cameras) {
            // Empty references are dropped here, so the list holds live cameras only.
            if (engine::Camera* c = ref.Get()) {
                list.push_back(c);
            }
        }
    }
    fovDictionary.clear();
    for (engine::Camera* c : list) {
        fovDictionary.emplace_back(c, BaseValue(*c));
    }
    Resize();
}

float CameraInstaller::BaseValue(const engine::Camera& camera) {
    return camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
}

float CameraInstaller::FitAngle(float baseDegrees, float designAspect, float screenAspect) {
    // Goes from vertical to horizontal at the design aspect, then back at the screen's. A base of
    // 60 degrees at 0.5625 spans about 36 horizontally; on a narrower screen of 0.5 that needs
    // about 66 vertically. Equal aspects give the base back.
    const float horizontal = 2.0f * std::atan(std::tan(baseDegrees * 0.0174532924f / 2.0f) * designAspect);
    return 2.0f * std::atan(std::tan(horizontal / 2.0f) / screenAspect) * 57.2957802f;
}

void CameraInstaller::Resize() {
    if (!scaleFOV) {
        engine::Log::Info("Resize is disabled in Installer's settings");
        return;
    }
    const engine::Vec2 screen = engine::World::Current().screenSize();
    const float screenAspect = screen.x / screen.y;
    float designAspect = targetResolution.x / targetResolution.y;
    // The bounds apply to the design aspect, not to the measured screen: with bounds 0 and 1, a
    // 1920 by 1080 target counts as 1.
    if (clampAspectRatio) {
        if (designAspect < screenRatioClamp.x) {
            designAspect = screenRatioClamp.x;
        } else if (designAspect > screenRatioClamp.y) {
            designAspect = screenRatioClamp.y;
        }
    }
    std::ostringstream line;
    line.precision(7);
    line << "Current screen size is " << static_cast<int>(screen.x) << "x" << static_cast<int>(screen.y)
         << ". Aspect ratio is " << screenAspect;
    engine::Log::Info(line.str());
    for (const auto& [ref, base] : fovDictionary) {
        engine::Camera* camera = ref.Get();
        // A camera destroyed since it was recorded keeps its entry and is passed over.
        if (camera == nullptr) {
            continue;
        }
        const float fitted = FitAngle(base, designAspect, screenAspect);
        (camera->orthographic ? camera->orthographicSize : camera->fieldOfView) = fitted;
    }
}

void CameraInstaller::AddCamera(engine::Camera& camera, bool autoResize) {
    if (!scaleFOV) {
        return;
    }
    // A second entry would take the already fitted value as its base, so a known camera keeps its
    // first one.
    for (const auto& entry : fovDictionary) {
        if (entry.first.Get() == &camera) {
            engine::Log::Info("Camera was already added");
            return;
        }
    }
    fovDictionary.emplace_back(&camera, BaseValue(camera));
    if (autoResize) {
        // Refits all recorded cameras, not just the new one.
        Resize();
    }
}

} // namespace Corvel
