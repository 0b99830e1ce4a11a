/*
 * Wraps a step's hooks in log lines: Begin stores the runner before OnBegin so the hook can use
 * it, and Complete runs OnComplete before telling listeners.
 */
#include "progression/tutorial/TutorialStep.h"

#include "engine/core/Log.h"
#include "framework/TypeName.h"

#include <typeinfo>

namespace Snippets::Tutorial {

void TutorialStep::Begin(TutorialSystem& runner) {
    system = &runner;
    engine::Log::Info("Tutorial step " + Corvel::ClassName(typeid(*this)) + " begins");
    OnBegin();
}

void TutorialStep::Complete() {
    engine::Log::Info("Tutorial step " + Corvel::ClassName(typeid(*this)) + " completed");
    OnComplete();
    CompleteEvent.Dispatch();
}

} // namespace Snippets::Tutorial
