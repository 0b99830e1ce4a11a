#pragma once
// A timeline of scripted input for headless runs and screenshots. One event
// per line, "TIME ACTION ARGS", times in simulated seconds that never go
// back from one event to the next, '#' comments:
//   0.0  stick 1 0        joystick/gamepad direction
//   1.0  key down Space   (or: key up Space)
//   2.0  press 540 300    pointer press at a screen point (pixels, bottom-left origin)
//   2.1  release 540 300
//   3.0  tap 540 300      press now, release on the next frame
//   4.0  tap @Claim       the centre of the UI element named Claim
//   5.0  tap ref 540 960  a point of the 1080x1920 reference screen, scaled
//                         to the actual one (also for press and release)
#include "engine/core/Input.h"

namespace engine {
class World;
} // namespace engine

#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct InputEvent {
    enum class Kind { Stick, KeyDown, KeyUp, Press, Release, Tap };
    double time = 0;
    Kind kind = Kind::Stick;
    engine::Vec2 value{0};
    engine::Key key = engine::Key::Unknown;
    std::string target;     // pointer events: the UI element named by "@Name"
    bool reference = false; // pointer events: `value` is on the reference screen
    int line = 0;           // where it was read, for errors
};

// Where pointer events land on the actual screen.
struct ScreenMap {
    static constexpr float ReferenceWidth = 1080, ReferenceHeight = 1920;
    engine::Vec2 size{ReferenceWidth, ReferenceHeight};
    // The centre of the UI element of that name, in pixels; none when there is no such element.
    std::function<std::optional<engine::Vec2>(const std::string&)> find;

    // The world's screen, and its UI elements by name.
    static ScreenMap Of(engine::World& world);
};

class InputScript {
public:
    // A script is at most MaxBytes long, each line at most MaxLineLength
    // characters (the bot's hour-long recordings are a few hundred KB).
    static constexpr std::size_t MaxBytes = 16 * 1024 * 1024;
    static constexpr std::size_t MaxLineLength = 4096;

    // Throws std::runtime_error naming the file, line and reason.
    static InputScript Parse(std::istream& in, const std::string& label);
    static InputScript Load(const std::filesystem::path& file);

    // Feeds every event due by `time` that was not fed yet. Throws
    // std::runtime_error naming the file and line of an unknown element.
    void Feed(engine::InputState& input, double time, const ScreenMap& screen = {});
    // Every "@Name" of the script names an element of the screen; else throws as Feed would.
    void CheckTargets(const ScreenMap& screen) const;
    // Appends an event made while running (a recorded bot); its time must not
    // be before the last one's.
    void Add(const InputEvent& e);
    // The event as one script line that parses back to the same event.
    static std::string Line(const InputEvent& e);
    const std::vector<InputEvent>& events() const { return list; }

private:
    engine::Vec2 PointerAt(const InputEvent& e, const ScreenMap& screen) const;

    std::vector<InputEvent> list;
    std::string label;
    size_t next = 0;
    bool releasePending = false;
};

} // namespace app
