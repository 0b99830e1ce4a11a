#include "app/InputScript.h"

#include "app/NumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace app {
namespace {

// One line without its end under the script's limits (a script read from
// /dev/zero is one endless line); false at the end of the input.
bool ReadLine(std::istream& in, std::string& line, std::size_t& total, const std::string& label, int number) {
    line.clear();
    std::istream::sentry ready(in, true);
    if (!ready) {
        return false;
    }
    std::streambuf& bytes = *in.rdbuf();
    for (int c = bytes.sbumpc(); c != std::char_traits<char>::eof(); c = bytes.sbumpc()) {
        if (++total > InputScript::MaxBytes) {
            throw std::runtime_error(label + ": the script is longer than " +
                                     std::to_string(InputScript::MaxBytes / (1024 * 1024)) + " MB");
        }
        if (c == '\n') {
            return true;
        }
        if (line.size() >= InputScript::MaxLineLength) {
            throw std::runtime_error(label + ":" + std::to_string(number) + ": the line is longer than " +
                                     std::to_string(InputScript::MaxLineLength) + " characters");
        }
        line.push_back(static_cast<char>(c));
    }
    in.setstate(std::ios::eofbit);
    return !line.empty();
}

} // namespace

namespace {

// The words of one script line after its time, with what a fault message names.
struct EventLine {
    std::istringstream& words;
    const std::string& label;
    int number;

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(label + ":" + std::to_string(number) + ": " + why);
    }

    engine::Vec2 Point(const std::string& action) const {
        std::string xText, yText;
        words >> xText >> yText;
        const std::optional<float> x = ParseNumber<float>(xText);
        const std::optional<float> y = ParseNumber<float>(yText);
        if (!x || !y) {
            Fail(action + " needs two numbers");
        }
        return engine::Vec2{*x, *y};
    }

    void Stick(InputEvent& e) const {
        e.kind = InputEvent::Kind::Stick;
        e.value = Point("stick");
        if (std::abs(e.value.x) > 1 || std::abs(e.value.y) > 1) {
            Fail("stick values are -1..1");
        }
    }

    void Key(InputEvent& e) const {
        std::string dir, name;
        if (!(words >> dir >> name) || (dir != "down" && dir != "up")) {
            Fail("expected \"key down NAME\" or \"key up NAME\"");
        }
        e.kind = dir == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.key = engine::KeyFromName(name);
        if (e.key == engine::Key::Unknown) {
            Fail("unknown key \"" + name + "\"");
        }
    }

    // press, release, tap: at a point, a reference-screen point, or a UI element.
    void Pointer(InputEvent& e, const std::string& action) const {
        e.kind = action == "press"     ? InputEvent::Kind::Press
                 : action == "release" ? InputEvent::Kind::Release
                                       : InputEvent::Kind::Tap;
        std::string where;
        const auto mark = words.tellg();
        words >> where;
        if (!where.empty() && where[0] == '@') {
            e.target = where.substr(1);
            if (e.target.empty()) {
                Fail(action + " @ needs the name of a UI element");
            }
        } else if (where == "ref") {
            e.reference = true;
            e.value = Point(action);
        } else {
            words.clear();
            words.seekg(mark);
            e.value = Point(action);
        }
    }

    InputEvent Event(double time) const {
        InputEvent e;
        e.line = number;
        e.time = time;
        std::string action;
        words >> action;
        if (action == "stick") {
            Stick(e);
        } else if (action == "key") {
            Key(e);
        } else if (action == "press" || action == "release" || action == "tap") {
            Pointer(e, action);
        } else {
            Fail("unknown action \"" + action + "\"");
        }
        std::string extra;
        if (words >> extra) {
            Fail("unexpected \"" + extra + "\"");
        }
        return e;
    }
};

} // namespace

InputScript InputScript::Parse(std::istream& in, const std::string& label) {
    InputScript script;
    script.label = label;
    std::string line;
    int number = 0;
    std::size_t total = 0;
    while (ReadLine(in, line, total, label, number + 1)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string timeText;
        if (!(words >> timeText)) {
            continue;
        }
        const EventLine event{words, label, number};
        const std::optional<double> time = ParseNumber<double>(timeText);
        if (!time || *time < 0) {
            event.Fail("bad time \"" + timeText + "\"");
        }
        // The runner feeds events in order; a line out of order is a slip in the script.
        if (!script.list.empty() && *time < script.list.back().time) {
            event.Fail("time " + timeText + " goes back before the previous event's");
        }
        script.list.push_back(event.Event(*time));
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

// Equal times are allowed, so a stick and a tap can share a frame. New events land behind the
// feeding cursor's position, so adding between two feeds is fine.
void InputScript::Add(const InputEvent& e) {
    if (!list.empty() && e.time < list.back().time) {
        throw std::logic_error("input events must be added in time order");
    }
    list.push_back(e);
}

// Writes the syntax that Parse reads: a tap on reference point 540,960 at 2.5 s becomes "2.5 tap
// ref 540 960". The line number is not part of it.
std::string InputScript::Line(const InputEvent& e) {
    char buffer[160];
    const char* action = "stick";
    switch (e.kind) {
    case InputEvent::Kind::Stick:
        action = "stick";
        break;
    case InputEvent::Kind::Press:
        action = "press";
        break;
    case InputEvent::Kind::Release:
        action = "release";
        break;
    case InputEvent::Kind::Tap:
        action = "tap";
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        std::snprintf(buffer, sizeof buffer, "%.17g key %s %s", e.time,
                      e.kind == InputEvent::Kind::KeyDown ? "down" : "up",
                      std::string(engine::KeyName(e.key)).c_str());
        return buffer;
    }
    // The name is appended outside the buffer, so its length is not bound by the buffer's size.
    if (!e.target.empty()) {
        std::snprintf(buffer, sizeof buffer, "%.17g %s @", e.time, action);
        return buffer + e.target;
    }
    // Enough digits that the numbers read back bit for bit.
    std::snprintf(buffer, sizeof buffer, "%.17g %s %s%.9g %.9g", e.time, action, e.reference ? "ref " : "",
                  static_cast<double>(e.value.x), static_cast<double>(e.value.y));
    return buffer;
}

// The size is a snapshot, while `find` searches the scene at each call. The lambda holds a
// reference to the world, so the map must not outlive it.
ScreenMap ScreenMap::Of(engine::World& world) {
    ScreenMap map;
    map.size = world.screenSize();
    map.find = [&world](const std::string& name) -> std::optional<engine::Vec2> {
        const engine::RectTransform* first = nullptr;
        const engine::RectTransform* shown = nullptr;
        world.scene().ForEachObject([&](engine::GameObject& object) {
            // Several objects may share a name. The first active one with a rectangle wins, and
            // after it the rest are skipped.
            if (shown != nullptr || object.name != name) {
                return;
            }
            if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
                first = first != nullptr ? first : rect;
                shown = object.activeInHierarchy() ? rect : nullptr;
            }
        });
        // Without an active match the first inactive one counts. A target that is hidden now and
        // shown later therefore passes CheckTargets.
        const engine::RectTransform* rect = shown != nullptr ? shown : first;
        if (rect == nullptr) {
            return std::nullopt;
        }
        return rect->Rect().center();
    };
    return map;
}

// Resolves the three forms in order: name, reference point, plain pixels. A map without a `find`
// function counts as having no elements, so a named target throws.
engine::Vec2 InputScript::PointerAt(const InputEvent& e, const ScreenMap& screen) const {
    if (!e.target.empty()) {
        if (auto at = screen.find ? screen.find(e.target) : std::nullopt) {
            return *at;
        }
        throw std::runtime_error(label + ":" + std::to_string(e.line) + ": no UI element named \"" +
                                 e.target + "\"");
    }
    if (e.reference) {
        // On a 720x1280 screen the reference point 540,960 becomes 360,640.
        return {e.value.x * screen.size.x / ScreenMap::ReferenceWidth,
                e.value.y * screen.size.y / ScreenMap::ReferenceHeight};
    }
    return e.value;
}

void InputScript::CheckTargets(const ScreenMap& screen) const {
    for (const InputEvent& e : list) {
        if (!e.target.empty()) {
            // Called only for its exception; the point is dropped, as the element may have moved
            // by the time the event is fed.
            PointerAt(e, screen);
        }
    }
}

// Meant to be called once before each tick. A tap's release waits for the next call, so the game
// sees the pointer down for one whole frame. It is sent before new events, so that a tap due now
// starts from a released pointer.
void InputScript::Feed(engine::InputState& input, double time, const ScreenMap& screen) {
    if (releasePending) {
        input.ReleasePointer(0);
        releasePending = false;
    }
    // The tolerance absorbs rounding in the summed frame times: an event at 3.0 still goes out in
    // a frame that starts at 2.9999999999.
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
            // The position is set first so that the press happens at the new point, not where the
            // pointer was.
            input.SetPointerPosition(PointerAt(e, screen));
            input.PressPointer(0);
            break;
        case InputEvent::Kind::Release:
            input.SetPointerPosition(PointerAt(e, screen));
            input.ReleasePointer(0);
            break;
        case InputEvent::Kind::Tap:
            input.SetPointerPosition(PointerAt(e, screen));
            input.PressPointer(0);
            releasePending = true;
            break;
        }
    }
}

} // namespace app
