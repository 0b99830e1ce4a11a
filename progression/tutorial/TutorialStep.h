#pragma once
// One scripted step. Subclasses give the three hooks; a step ends by calling
// Complete(), which raises CompleteEvent for the runner.
#include "engine/signals/Signal.h"

namespace Snippets::Tutorial {

class TutorialSystem;

class TutorialStep {
public:
    virtual ~TutorialStep() = default;

    engine::Signal<> CompleteEvent;

    virtual void OnUpdate() = 0;
    virtual void OnBegin() = 0;
    virtual void OnComplete() = 0;

    virtual void Begin(TutorialSystem& runner);
    virtual void Complete();

protected:
    TutorialSystem* system = nullptr;
};

} // namespace Snippets::Tutorial
