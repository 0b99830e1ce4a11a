/*
 * Makes a camera live by giving it LivePriority and the others IdlePriority. Both public switches
 * start the same coroutine, which waits, applies the change, waits again and then runs the
 * callback. A new switch does not replace a pending one, so when several overlap, the last to end
 * its first wait decides the live camera.
 */
#include "player/CameraController.h"

#include "engine/camera/VirtualCamera.h"

#include <stdexcept>
#include <string>

engine::VirtualCamera& CameraController::GetTutorCamera(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorCameras.size()) || !tutorCameras[index]) {
        throw std::out_of_range("CameraController has no tour camera " + std::to_string(index));
    }
    return *tutorCameras[index];
}

void CameraController::SwitchTutorCameraWithDelay(int index, float delay, float actionDelay,
                                                  std::function<void()> action) {
    StartRoutine(Switch([this, index] { MakeTutorLive(index); }, delay, actionDelay, std::move(action)));
}

void CameraController::SwitchToFollow(float delay, float actionDelay, std::function<void()> action) {
    StartRoutine(Switch([this] { MakeFollowLive(); }, delay, actionDelay, std::move(action)));
}

void CameraController::KeepInView(engine::Transform* place) {
    if (engine::VirtualCamera* follow = followCamera.Get()) {
        follow->frameTarget.Reset(place);
    }
}

void CameraController::MakeTutorLive(int index) {
    if (engine::VirtualCamera* follow = followCamera.Get()) {
        follow->SetPriority(IdlePriority);
    }
    // An index that matches no entry leaves all tour cameras idle; empty references are skipped.
    for (size_t i = 0; i < tutorCameras.size(); ++i) {
        if (engine::VirtualCamera* camera = tutorCameras[i].Get()) {
            camera->SetPriority(static_cast<int>(i) == index ? LivePriority : IdlePriority);
        }
    }
}

void CameraController::MakeFollowLive() {
    for (const auto& tutor : tutorCameras) {
        if (engine::VirtualCamera* camera = tutor.Get()) {
            camera->SetPriority(IdlePriority);
        }
    }
    if (engine::VirtualCamera* follow = followCamera.Get()) {
        follow->SetPriority(LivePriority);
    }
}

// Both functions are taken by value because the coroutine outlives the call that started it;
// references to the caller's temporaries would dangle after the first wait.
engine::Routine CameraController::Switch(std::function<void()> makeLive, float delay, float actionDelay,
                                         std::function<void()> action) {
    co_await engine::WaitForSeconds{delay};
    makeLive();
    // This wait starts at the priority change, so delay 1 and actionDelay 2 run the action about 3
    // seconds after the start.
    co_await engine::WaitForSeconds{actionDelay};
    if (action) {
        action();
    }
}
