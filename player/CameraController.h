#pragma once
// Chooses the live virtual camera by priority: the follow camera or one of
// the tour cameras, after timed delays, with a callback once settled.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Singleton.h"
#include "model/GameEnums.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
class VirtualCamera;
} // namespace engine

class CameraController : public Corvel::Singleton<CameraController> {
public:
    static constexpr int LivePriority = 10;
    static constexpr int IdlePriority = 0;

    engine::Ref<engine::VirtualCamera> followCamera;
    std::vector<engine::Ref<engine::VirtualCamera>> tutorCameras;

    // The index must be valid (std::out_of_range otherwise).
    engine::VirtualCamera& GetTutorCamera(int index) const;
    // Both return at once; several switches may run side by side.
    void SwitchTutorCameraWithDelay(int index, float delay = 0, float actionDelay = 0,
                                    std::function<void()> action = {});
    void SwitchToFollow(float delay, float actionDelay = 0, std::function<void()> action = {});
    // The follow camera keeps `place` in view beside the player (null: the player alone).
    void KeepInView(engine::Transform* place);

    template <class F> static void Fields(F& f) {
        f("followCamera", &CameraController::followCamera);
        f("tutorCameras", &CameraController::tutorCameras);
    }

private:
    void MakeTutorLive(int index);
    void MakeFollowLive();
    engine::Routine Switch(std::function<void()> makeLive, float delay, float actionDelay,
                           std::function<void()> action);
};
