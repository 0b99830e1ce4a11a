#pragma once
// An ordered group of steps; its key (the asset id) is what gets stored once
// every step is done.
#include "engine/core/Asset.h"
#include "progression/tutorial/TutorialStep.h"

#include <memory>
#include <string>
#include <vector>

namespace Snippets::Tutorial {

class TutorialNode : public engine::Asset {
public:
    // Each authored as {"type": "<step kind>"}.
    std::vector<std::shared_ptr<TutorialStep>> steps;

    const std::string& Key() const { return id; }
    const std::vector<std::shared_ptr<TutorialStep>>& Steps() const { return steps; }

    template <class F> static void Fields(F& f) { f("steps", &TutorialNode::steps); }
};

} // namespace Snippets::Tutorial
