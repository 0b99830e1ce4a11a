#pragma once
// Which modal window owns the screen. One window is shown at a time; a window
// asked for while another is up waits its turn and opens when that one has
// closed. The player stands still while any window is shown or waiting, and
// the world's sounds dip while a window that asks for it is shown (the
// reward, upgrade and sell windows; not a camera tour, which is seen, not read).
#include <deque>
#include <functional>
#include <string>

namespace Corvel {

class ScreenWindows {
public:
    static constexpr const char* DuckHolder = "window";

    // Shows the window now (`show` runs at once) or queues it behind the open one.
    // Asking again for a window that is open or waiting changes nothing.
    void Open(const std::string& window, std::function<void()> show, bool dipsSound = true);
    // The window has finished closing: the next waiting window, if any, is shown.
    // A waiting window leaves the queue unshown; an unknown one changes nothing.
    void Closed(const std::string& window);

    bool IsShown(const std::string& window) const { return shown == window; }
    bool IsWaiting(const std::string& window) const;
    bool AnyOpen() const { return !shown.empty() || !waiting.empty(); }

private:
    struct Turn {
        std::string window;
        std::function<void()> show;
        bool dipsSound = true;
    };
    void Show(Turn turn);

    std::string shown;
    std::deque<Turn> waiting;
};

} // namespace Corvel
