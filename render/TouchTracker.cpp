#include "render/TouchTracker.h"

#include <algorithm>
#include <vector>

namespace render {

void TouchTracker::Down(long long id, engine::Vec2 position) {
    int number = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& kv) {
        return kv.first != id && kv.second.touch.fingerId == number;
    })) {
        ++number;
    }
    fingers[id] = Finger{{number, position, engine::TouchPhase::Began}, false};
}

void TouchTracker::Move(long long id, engine::Vec2 position) {
    auto it = fingers.find(id);
    if (it == fingers.end() || it->second.liftedEarly ||
        it->second.touch.phase == engine::TouchPhase::Ended) {
        return;
    }
    engine::Touch& t = it->second.touch;
    t.position = position;
    if (t.phase != engine::TouchPhase::Began) {
        t.phase = engine::TouchPhase::Moved;
    }
}

void TouchTracker::Up(long long id, engine::Vec2 position) {
    auto it = fingers.find(id);
    if (it == fingers.end() || it->second.liftedEarly) {
        return;
    }
    engine::Touch& t = it->second.touch;
    t.position = position;
    if (t.phase == engine::TouchPhase::Began) {
        it->second.liftedEarly = true; // a quick tap: the frame must see it begin
    } else {
        t.phase = engine::TouchPhase::Ended;
    }
}

void TouchTracker::Frame(engine::InputState& input) {
    std::vector<engine::Touch> list;
    list.reserve(fingers.size());
    for (auto it = fingers.begin(); it != fingers.end();) {
        Finger& f = it->second;
        list.push_back(f.touch);
        if (f.touch.phase == engine::TouchPhase::Ended) {
            it = fingers.erase(it);
            continue;
        }
        // Reported phases last one frame; a touch that did not move next frame is stationary.
        if (f.liftedEarly) {
            f.touch.phase = engine::TouchPhase::Ended;
            f.liftedEarly = false;
        } else if (f.touch.phase == engine::TouchPhase::Began || f.touch.phase == engine::TouchPhase::Moved) {
            f.touch.phase = engine::TouchPhase::Stationary;
        }
        ++it;
    }
    input.SetTouches(std::move(list));
}

void TouchTracker::Clear() {
    for (auto& [id, f] : fingers) {
        Up(id, f.touch.position);
    }
}

} // namespace render
