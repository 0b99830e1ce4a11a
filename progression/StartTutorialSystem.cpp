/*
 * Waits StartDelay seconds in a routine, then finds the scene's tutorial runner and begins it. The
 * search comes after the wait, so a runner added in the meantime is found too.
 */
#include "progression/StartTutorialSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "progression/tutorial/TutorialSystem.h"

void StartTutorialSystem::OnInit() {
    StartRoutine(StartTutorial());
}

engine::Routine StartTutorialSystem::StartTutorial() {
    co_await engine::WaitForSeconds{StartDelay};
    auto* runner = gameObject().scene()->FindObjectOfType<Snippets::Tutorial::TutorialSystem>();
    if (runner == nullptr) {
        engine::Log::Error("StartTutorialSystem: the scene has no TutorialSystem to start");
        co_return;
    }
    runner->Begin();
}
