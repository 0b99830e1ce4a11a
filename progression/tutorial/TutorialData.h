#pragma once
// What the tutorial remembers: the keys of finished nodes, in finishing order.
#include <string>
#include <vector>

namespace Snippets::Tutorial {

struct TutorialData {
    std::vector<std::string> CompletedNodes;
};

} // namespace Snippets::Tutorial
