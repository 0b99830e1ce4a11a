#include "progression/tutorial/TutorialDataController.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/SaveExtension.h"

#include <nlohmann/json.hpp>

namespace Snippets::Tutorial {

namespace {

void KeepDamaged(std::string_view text) {
    const std::string aside =
        Corvel::SaveExtension::KeepAside(TutorialDataController::saveKey, "damaged", std::string(text));
    engine::Log::Error("Tutorial: the stored progress under \"" +
                       std::string(TutorialDataController::saveKey) +
                       "\" is not readable; it is kept under \"" + aside + "\"");
}

} // namespace

TutorialDataController::TutorialDataController() {
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (store.HasKey(saveKey)) {
        // A non-text value reads as the empty text, which is damaged too.
        const std::string text = store.GetString(saveKey);
        if (!FromJson(text, data)) {
            KeepDamaged(text);
            // The damaged text leaves its key, or every launch would keep it aside again.
            Save();
        }
    }
    nodesMap.insert(data.CompletedNodes.begin(), data.CompletedNodes.end());
}

void TutorialDataController::CompleteNode(const std::string& key) {
    engine::Log::Info("Node with key: " + key + " completed");
    // There is no check for repeats: a key completed twice stands twice in the list and once in
    // the set.
    data.CompletedNodes.push_back(key);
    nodesMap.insert(key);
    Save();
}

void TutorialDataController::Save() const {
    // A store that takes no writes must not stop the tutorial: the whole list
    // is written again at the next save.
    try {
        engine::PreferenceStore::Current().SetString(saveKey, ToJson(data));
    } catch (const engine::StorageError& error) {
        engine::Log::Error(std::string("Tutorial: progress cannot be saved: ") + error.what());
    }
}

void TutorialDataController::Reset() {
    // The stored text keeps the old progress until the next Save, which CompleteNode also calls.
    data.CompletedNodes.clear();
    nodesMap.clear();
}

std::string TutorialDataController::ToJson(const TutorialData& data) {
    return nlohmann::json{{"CompletedNodes", data.CompletedNodes}}.dump();
}

bool TutorialDataController::FromJson(std::string_view text, TutorialData& out) {
    out.CompletedNodes.clear();
    // The last argument turns exceptions off: bad text gives a discarded value, which is not an
    // object and so fails the next test.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        return false;
    }
    const auto nodes = parsed.find("CompletedNodes");
    if (nodes == parsed.end() || !nodes->is_array()) {
        return false;
    }
    // Any further member makes the result false, though the keys are still read. Likewise
    // {"CompletedNodes": ["a", 3]} leaves "a" in out and returns false.
    bool whole = parsed.size() == 1;
    for (const auto& key : *nodes) {
        if (key.is_string()) {
            out.CompletedNodes.push_back(key.get<std::string>());
        } else {
            whole = false;
        }
    }
    return whole;
}

} // namespace Snippets::Tutorial
