#include "model/ScreenWindows.h"

#include "engine/audio/Sound.h"

#include <algorithm>

namespace Corvel {

void ScreenWindows::Open(const std::string& window, std::function<void()> show) {
    if (shown == window || IsWaiting(window)) {
        return;
    }
    if (!shown.empty()) {
        waiting.push_back({window, std::move(show)});
        return;
    }
    shown = window;
    engine::DuckSound(DuckHolder, true);
    if (show) {
        show();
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
    shown = next.window;
    if (next.show) {
        next.show();
    }
}

bool ScreenWindows::IsWaiting(const std::string& window) const {
    return std::any_of(waiting.begin(), waiting.end(),
                       [&](const Turn& turn) { return turn.window == window; });
}

} // namespace Corvel
