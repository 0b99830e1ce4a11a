#pragma once
// Runs the tutorial nodes in order, one step at a time, and stores each node
// once all its steps are done. A node left halfway starts again from its
// first step next time.
#include "engine/core/Component.h"
#include "engine/signals/Signal.h"
#include "progression/tutorial/TutorialDataController.h"

#include <memory>
#include <vector>

namespace Snippets::Tutorial {

class TutorialNode;
class TutorialStep;

class TutorialSystem : public engine::Component {
public:
    std::vector<const TutorialNode*> nodes;

    engine::Signal<TutorialStep&> OnStepBegin;
    engine::Signal<TutorialStep&> OnStepComplete;

    void Begin();
    bool IsTutorialCompleted() const;
    void SelectNode();
    void BeginStep();
    void CompleteStepAndContinue();
    void CompleteStep();
    void ExitStep();

    const TutorialNode* Node() const { return node; }
    int StepIndex() const { return stepIndex; }
    bool ShouldUpdate() const { return shouldUpdate; }

    void Update() override;

    template <class F> static void Fields(F& f) { f("nodes", &TutorialSystem::nodes); }

private:
    TutorialStep* CurrentStep() const;
    bool Completed(const TutorialNode& candidate) const;

    const TutorialNode* node = nullptr;
    int stepIndex = 0;
    std::unique_ptr<TutorialDataController> dataController;
    bool shouldUpdate = false;
    engine::ListenerId completeListener;
};

} // namespace Snippets::Tutorial
