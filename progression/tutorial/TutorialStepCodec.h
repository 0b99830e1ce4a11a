/*
 * Lets the engine's field code read and write a tutorial step as a JSON object with one member,
 * using TutorialStepKinds to turn a name into a step and a step into its name.
 */
#pragma once
// Reading {"type": "<step kind>"} into a step. Include only from registration code.
#include "engine/core/FieldCodec.h"
#include "progression/tutorial/TutorialStepKinds.h"

namespace engine {

template <> struct FieldCodec<std::shared_ptr<Snippets::Tutorial::TutorialStep>> {
    using Step = std::shared_ptr<Snippets::Tutorial::TutorialStep>;
    static void Read(Step& v, const nlohmann::json& j, ReadContext& ctx) {
        // Extra members fail too: {"type": "TestStep3", "x": 1} has size 2.
        if (!j.is_object() || j.size() != 1 || !j.contains("type") || !j["type"].is_string()) {
            ctx.Fail("expected a tutorial step such as {\"type\": \"TestStep3\"}");
        }
        const std::string name = j["type"].get<std::string>();
        v = Snippets::Tutorial::TutorialStepKinds::Make(name);
        if (v == nullptr) {
            ctx.Fail("unknown tutorial step kind \"" + name + "\"");
        }
    }
    // Copies the pointer, so both fields share one step object and its listeners.
    static void Copy(Step& d, const Step& s, const CloneMap&) { d = s; }
    static nlohmann::json Write(const Step& v) {
        return nlohmann::json{
            {"type", v ? Snippets::Tutorial::TutorialStepKinds::NameOf(*v) : std::string()}};
    }
};

} // namespace engine
