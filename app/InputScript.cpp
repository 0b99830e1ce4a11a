#include "app/InputScript.h"

#include "app/NumberText.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app {

InputScript InputScript::Parse(std::istream& in, const std::string& label) {
    InputScript script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string timeText;
        if (!(words >> timeText)) {
            continue;
        }
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
        };
        InputEvent e;
        const std::optional<double> time = ParseNumber<double>(timeText);
        if (!time || *time < 0) {
            fail("bad time \"" + timeText + "\"");
        }
        e.time = *time;
        // The runner feeds events in order; a line out of order is a slip in the script.
        if (!script.list.empty() && e.time < script.list.back().time) {
            fail("time " + timeText + " goes back before the previous event's");
        }
        std::string action;
        words >> action;
        auto point = [&] {
            std::string xText, yText;
            words >> xText >> yText;
            const std::optional<float> x = ParseNumber<float>(xText);
            const std::optional<float> y = ParseNumber<float>(yText);
            if (!x || !y) {
                fail(action + " needs two numbers");
            }
            return engine::Vec2{*x, *y};
        };
        if (action == "stick") {
            e.kind = InputEvent::Kind::Stick;
            e.value = point();
            if (std::abs(e.value.x) > 1 || std::abs(e.value.y) > 1) {
                fail("stick values are -1..1");
            }
        } else if (action == "key") {
            std::string dir, name;
            if (!(words >> dir >> name) || (dir != "down" && dir != "up")) {
                fail("expected \"key down NAME\" or \"key up NAME\"");
            }
            e.kind = dir == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = engine::KeyFromName(name);
            if (e.key == engine::Key::Unknown) {
                fail("unknown key \"" + name + "\"");
            }
        } else if (action == "press" || action == "release" || action == "tap") {
            e.kind = action == "press"     ? InputEvent::Kind::Press
                     : action == "release" ? InputEvent::Kind::Release
                                           : InputEvent::Kind::Tap;
            e.value = point();
        } else {
            fail("unknown action \"" + action + "\"");
        }
        std::string extra;
        if (words >> extra) {
            fail("unexpected \"" + extra + "\"");
        }
        script.list.push_back(e);
    }
    if (in.bad()) {
        throw std::runtime_error(label + ": cannot read the input script");
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing: an empty script without a word.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw std::runtime_error(file.string() + ": is a folder, not an input script");
    }
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot open the input script");
    }
    return Parse(in, file.string());
}

void InputScript::Feed(engine::InputState& input, double time) {
    if (releasePending) {
        input.ReleasePointer(0);
        releasePending = false;
    }
    for (; next < list.size() && list[next].time <= time + 1e-9; ++next) {
        const InputEvent& e = list[next];
        switch (e.kind) {
        case InputEvent::Kind::Stick:
            input.SetStick(e.value);
            break;
        case InputEvent::Kind::KeyDown:
            input.PressKey(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            input.ReleaseKey(e.key);
            break;
        case InputEvent::Kind::Press:
            input.SetPointerPosition(e.value);
            input.PressPointer(0);
            break;
        case InputEvent::Kind::Release:
            input.SetPointerPosition(e.value);
            input.ReleasePointer(0);
            break;
        case InputEvent::Kind::Tap:
            input.SetPointerPosition(e.value);
            input.PressPointer(0);
            releasePending = true;
            break;
        }
    }
}

} // namespace app
