#include "progression/tutorial/TutorialSystem.h"

#include "engine/core/Log.h"
#include "progression/tutorial/TutorialNode.h"
#include "progression/tutorial/TutorialStep.h"

namespace Snippets::Tutorial {

// A node without steps cannot be run or finished; it is reported and passed over.
bool TutorialSystem::Completed(const TutorialNode& candidate) const {
    return candidate.Steps().empty() || dataController->HasKey(candidate.Key());
}

void TutorialSystem::Begin() {
    dataController = std::make_unique<TutorialDataController>();
    for (const TutorialNode* candidate : nodes) {
        if (candidate != nullptr && candidate->Steps().empty()) {
            engine::Log::Error("Tutorial: node \"" + candidate->Key() + "\" has no steps and is skipped");
        }
    }
    if (IsTutorialCompleted()) {
        return;
    }
    SelectNode();
    BeginStep();
}

bool TutorialSystem::IsTutorialCompleted() const {
    int open = 0;
    for (const TutorialNode* candidate : nodes) {
        // Null entries and nodes without steps do not count as open, so an empty list passes as
        // completed.
        open += candidate != nullptr && !Completed(*candidate) ? 1 : 0;
    }
    if (open == 0) {
        engine::Log::Info("Tutorial passed");
        return true;
    }
    return false;
}

// If no open node is left, node keeps its old value; BeginStep checks for completion before it
// looks at the current step.
void TutorialSystem::SelectNode() {
    for (const TutorialNode* candidate : nodes) {
        if (candidate != nullptr && !Completed(*candidate)) {
            node = candidate;
            return;
        }
    }
}

TutorialStep* TutorialSystem::CurrentStep() const {
    if (node == nullptr || stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= node->Steps().size()) {
        return nullptr;
    }
    return node->Steps()[static_cast<std::size_t>(stepIndex)].get();
}

void TutorialSystem::BeginStep() {
    if (IsTutorialCompleted()) {
        return;
    }
    TutorialStep* step = CurrentStep();
    if (step == nullptr) {
        return;
    }
    // The id is kept so that ExitStep can take the listener off again.
    completeListener = step->CompleteEvent.AddListener([this] { CompleteStepAndContinue(); }, LifeToken());
    step->Begin(*this);
    shouldUpdate = true;
    OnStepBegin.Dispatch(*step);
}

void TutorialSystem::Update() {
    if (!shouldUpdate || node == nullptr) {
        return;
    }
    if (TutorialStep* step = CurrentStep()) {
        step->OnUpdate();
    }
}

void TutorialSystem::CompleteStepAndContinue() {
    CompleteStep();
    BeginStep();
}

void TutorialSystem::CompleteStep() {
    TutorialStep* step = CurrentStep();
    // ExitStep finds the step through stepIndex, so it must run before the index moves, or it
    // would look for the listener on the wrong step.
    ExitStep();
    if (step != nullptr) {
        OnStepComplete.Dispatch(*step);
    }
    stepIndex += 1;
    // With three steps, finishing the last takes the index from 2 to 3, which stores the node and
    // returns the index to 0.
    if (static_cast<std::size_t>(stepIndex) >= node->Steps().size()) {
        // The key is recorded before SelectNode, which would otherwise pick this same node again.
        dataController->CompleteNode(node->Key());
        stepIndex = 0;
        SelectNode();
    }
}

void TutorialSystem::ExitStep() {
    if (TutorialStep* step = CurrentStep(); step != nullptr) {
        step->CompleteEvent.RemoveListener(completeListener);
    }
    completeListener = {};
    shouldUpdate = false;
}

} // namespace Snippets::Tutorial
