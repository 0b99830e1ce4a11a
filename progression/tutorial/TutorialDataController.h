#pragma once
// Loads and stores the finished tutorial nodes as JSON text in the preference
// store, apart from the player's saved progress. Stored text that is not the
// expected JSON is kept aside under "<key>.damaged.<unix seconds>" with an
// error line, and whatever could still be read is used.
#include "progression/tutorial/TutorialData.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Snippets::Tutorial {

class TutorialDataController {
public:
    static constexpr std::string_view saveKey = "TutorialDataController";

    TutorialDataController();

    const std::vector<std::string>& CompletedNodes() const { return data.CompletedNodes; }

    // Logs, remembers and stores at once.
    void CompleteNode(const std::string& key);
    bool HasKey(const std::string& key) const { return nodesMap.contains(key); }
    void Save() const;
    // Forgets everything without storing.
    void Reset();

    // {"CompletedNodes": [...]}.
    static std::string ToJson(const TutorialData& data);
    // False when the text is not of that shape; `out` then holds the keys that could be read.
    static bool FromJson(std::string_view text, TutorialData& out);

private:
    TutorialData data;
    std::unordered_set<std::string> nodesMap;
};

} // namespace Snippets::Tutorial
