/*
 * Ends the test steps from their updates: on the left mouse button, the right one, or space.
 */
#include "progression/TutorialSteps.h"

#include "engine/core/Input.h"

void TestStep1::OnUpdate() {
    if (engine::Input::GetMouseButton(0)) {
        Complete();
    }
}

void TestStep2::OnUpdate() {
    if (engine::Input::GetMouseButton(1)) {
        Complete();
    }
}

void TestStep3::OnUpdate() {
    if (engine::Input::GetKey(engine::Key::Space)) {
        Complete();
    }
}
