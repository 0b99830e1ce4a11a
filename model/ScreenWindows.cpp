#include "model/ScreenWindows.h"

#include "engine/audio/Sound.h"

#include <algorithm>

namespace Corvel {

void ScreenWindows::Open(const std::string& window, std::function<void()> show, bool dipsSound) {
    if (shown == window || IsWaiting(window)) {
        return;
    }
    if (!shown.empty()) {
        waiting.push_back({window, std::move(show), dipsSound});
        return;
    }
    Show({window, std::move(show), dipsSound});
}

void ScreenWindows::Show(Turn turn) {
    shown = turn.window;
    engine::DuckSound(DuckHolder, turn.dipsSound);
    if (turn.show) {
        turn.show();
    }
}

void ScreenWindows::Closed(const std::string& window) {
    if (shown != window) {
        std::erase_if(waiting, [&](const Turn& turn) { return turn.window == window; });
        return;
    }
    shown.clear();
    if (waiting.empty()) {
        engine::DuckSound(DuckHolder, false);
        return;
    }
    Turn next = std::move(waiting.front());
    waiting.pop_front();
    Show(std::move(next));
}

bool ScreenWindows::IsWaiting(const std::string& window) const {
    return std::any_of(waiting.begin(), waiting.end(),
                       [&](const Turn& turn) { return turn.window == window; });
}

} // namespace Corvel
