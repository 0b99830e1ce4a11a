/*
 * Holds one table from step name to factory and exact class: Make searches it by name, NameOf by
 * class.
 */
#include "progression/tutorial/TutorialStepKinds.h"

#include <map>
#include <typeindex>
#include <utility>

namespace Snippets::Tutorial {

namespace {

struct Kind {
    TutorialStepKinds::Factory factory;
    std::type_index type = typeid(void);
};

std::map<std::string, Kind, std::less<>>& Kinds() {
    // Built at first use, so Add may also run during static initialization.
    static std::map<std::string, Kind, std::less<>> kinds;
    return kinds;
}

} // namespace

void TutorialStepKinds::Add(const std::string& name, Factory factory) {
    const std::shared_ptr<TutorialStep> sample = factory();
    const TutorialStep& made = *sample;
    // A name added again replaces its earlier entry.
    Kinds()[name] = Kind{std::move(factory), typeid(made)};
}

std::shared_ptr<TutorialStep> TutorialStepKinds::Make(std::string_view name) {
    const auto it = Kinds().find(name);
    return it != Kinds().end() ? it->second.factory() : nullptr;
}

std::string TutorialStepKinds::NameOf(const TutorialStep& step) {
    // Names come in sorted order, so a class registered twice gives the first alphabetically.
    for (const auto& [name, kind] : Kinds()) {
        if (kind.type == typeid(step)) {
            return name;
        }
    }
    return {};
}

} // namespace Snippets::Tutorial
