#pragma once
// A timeline of scripted input for headless runs and screenshots. One event
// per line, "TIME ACTION ARGS", times in simulated seconds that never go
// back from one event to the next, '#' comments:
//   0.0  stick 1 0        joystick/gamepad direction
//   1.0  key down Space   (or: key up Space)
//   2.0  press 540 300    pointer press at a screen point (pixels, bottom-left origin)
//   2.1  release 540 300
//   3.0  tap 540 300      press now, release on the next frame
#include "engine/core/Input.h"

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace app {

struct InputEvent {
    enum class Kind { Stick, KeyDown, KeyUp, Press, Release, Tap };
    double time = 0;
    Kind kind = Kind::Stick;
    engine::Vec2 value{0};
    engine::Key key = engine::Key::Unknown;
};

class InputScript {
public:
    // Throws std::runtime_error naming the file, line and reason.
    static InputScript Parse(std::istream& in, const std::string& label);
    static InputScript Load(const std::filesystem::path& file);

    // Feeds every event due by `time` that was not fed yet.
    void Feed(engine::InputState& input, double time);
    const std::vector<InputEvent>& events() const { return list; }

private:
    std::vector<InputEvent> list;
    size_t next = 0;
    bool releasePending = false;
};

} // namespace app
