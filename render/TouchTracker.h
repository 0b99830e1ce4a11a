#pragma once
// Fingers (or pointers) under the device's own ids, handed to the engine as
// touches once per frame: each takes the lowest free finger number, and a
// phase is reported for one frame. The desktop's touch screen and the page's
// pointer events both feed one.
#include "engine/core/Input.h"

#include <map>

namespace render {

class TouchTracker {
public:
    void Down(long long id, engine::Vec2 position);
    // Ids not down are ignored (a hover, or a touch that began elsewhere).
    void Move(long long id, engine::Vec2 position);
    // A cancelled touch ends as a lifted one does.
    void Up(long long id, engine::Vec2 position);
    // Once per frame, before the tick.
    void Frame(engine::InputState& input);
    // Lifts every finger (the page was hidden: no up will come).
    void Clear();

private:
    struct Finger {
        engine::Touch touch;
        // Lifted before the frame saw it begin: it begins now and ends next frame.
        bool liftedEarly = false;
    };
    std::map<long long, Finger> fingers;
};

} // namespace render
