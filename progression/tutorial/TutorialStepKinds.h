#pragma once
// Step classes by the names content uses for them, so a node asset can list
// its steps as {"type": "TestStep3"}.
#include "framework/TypeName.h"
#include "progression/tutorial/TutorialStep.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Snippets::Tutorial {

struct TutorialStepKinds {
    using Factory = std::function<std::shared_ptr<TutorialStep>()>;

    // Under each class's own name, without namespaces.
    template <class... T> static void Register() {
        (Add(Corvel::ClassName(typeid(T)), [] { return std::make_shared<T>(); }), ...);
    }
    static void Add(const std::string& name, Factory factory);
    // nullptr for an unknown name.
    static std::shared_ptr<TutorialStep> Make(std::string_view name);
    // The registered name of a step's class, or empty.
    static std::string NameOf(const TutorialStep& step);
};

} // namespace Snippets::Tutorial
