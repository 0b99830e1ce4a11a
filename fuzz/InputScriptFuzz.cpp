// Fuzz target: an input script, parsed, checked against a screen and fed
// frame by frame into the engine's input the way a headless run does. A
// refusal (std::runtime_error naming the line) is the parser doing its job;
// anything else is a finding, and so is a parsed script whose times go back,
// or an event whose written line does not parse back to the same event.
#include "app/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

bool Same(const app::InputEvent& a, const app::InputEvent& b) {
    return a.kind == b.kind && a.time == b.time && a.value == b.value && a.key == b.key &&
           a.target == b.target && a.reference == b.reference;
}

// A screen on which elements whose names start with a capital letter exist.
app::ScreenMap Screen() {
    app::ScreenMap screen;
    screen.size = {720, 1280};
    screen.find = [](const std::string& name) -> std::optional<engine::Vec2> {
        if (name[0] < 'A' || name[0] > 'Z') {
            return std::nullopt;
        }
        return engine::Vec2{static_cast<float>(name.size()), 10};
    };
    return screen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::optional<app::InputScript> script;
    try {
        script = app::InputScript::Parse(text, "fuzz.txt");
    } catch (const std::runtime_error&) {
        return 0;
    }
    double previous = 0;
    for (const app::InputEvent& e : script->events()) {
        if (!std::isfinite(e.time) || e.time < previous) {
            std::abort();
        }
        previous = e.time;
        std::istringstream line(app::InputScript::Line(e));
        const app::InputScript again = app::InputScript::Parse(line, "line");
        if (again.events().size() != 1 || !Same(again.events()[0], e)) {
            std::abort();
        }
    }
    const app::ScreenMap screen = Screen();
    try {
        script->CheckTargets(screen); // the runner's check before the first frame
    } catch (const std::runtime_error&) {
        return 0;
    }
    engine::InputState input;
    for (const app::InputEvent& e : script->events()) {
        input.BeginFrame();
        script->Feed(input, e.time, screen);
    }
    input.BeginFrame();
    script->Feed(input, previous + 1, screen);
    return 0;
}
