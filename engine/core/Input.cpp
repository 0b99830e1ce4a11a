#include "engine/core/Input.h"

#include <string>

namespace engine {
namespace {
// Indexed by the Key value, so the order must follow the enum: Key::A is 1 and Names[1] is "A".
// The assertion below catches a missing or extra entry, not two swapped ones.
constexpr std::string_view Names[] = {"Unknown",     "A",
                                      "B",           "C",
                                      "D",           "E",
                                      "F",           "G",
                                      "H",           "I",
                                      "J",           "K",
                                      "L",           "M",
                                      "N",           "O",
                                      "P",           "Q",
                                      "R",           "S",
                                      "T",           "U",
                                      "V",           "W",
                                      "X",           "Y",
                                      "Z",           "0",
                                      "1",           "2",
                                      "3",           "4",
                                      "5",           "6",
                                      "7",           "8",
                                      "9",           "Space",
                                      "Escape",      "Enter",
                                      "Tab",         "Backspace",
                                      "LeftShift",   "RightShift",
                                      "LeftControl", "RightControl",
                                      "Left",        "Right",
                                      "Up",          "Down",
                                      "F1",          "F2",
                                      "F3",          "F4",
                                      "F5",          "F6",
                                      "F7",          "F8",
                                      "F9",          "F10",
                                      "F11",         "F12"};
static_assert(std::size(Names) == static_cast<size_t>(Key::Count));
} // namespace

Key KeyFromName(std::string_view name) {
    // Starts past "Unknown", which falls through to the same result anyway. The match is exact, so
    // "space" gives Unknown.
    for (size_t i = 1; i < std::size(Names); ++i) {
        if (Names[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // Key::Count and out-of-range values give "Unknown"; a negative value becomes a huge index and
    // fails the same test.
    return i < std::size(Names) ? Names[i] : Names[0];
}

void InputState::PressKey(Key k) {
    pendingDown.set(Index(k));
    pendingHeld.set(Index(k));
}

void InputState::ReleaseKey(Key k) {
    pendingHeld.reset(Index(k));
}

void InputState::PressPointer(int b) {
    // Buttons outside 0 to 2 are ignored, which keeps the array accesses in bounds.
    if (Valid(b)) {
        pendingPointerDown[b] = true;
        pendingPointerHeld[b] = true;
    }
}

void InputState::ReleasePointer(int b) {
    if (Valid(b)) {
        pendingPointerUp[b] = true;
        pendingPointerHeld[b] = false;
    }
}

void InputState::BeginFrame() {
    // A press and release between two frames still shows as down.
    down = pendingDown;
    held = pendingHeld;
    pendingDown.reset();
    for (int b = 0; b < 3; ++b) {
        pointerDown[b] = pendingPointerDown[b];
        pointerUp[b] = pendingPointerUp[b];
        pointerHeld[b] = pendingPointerHeld[b] || pendingPointerDown[b];
        pendingPointerDown[b] = pendingPointerUp[b] = false;
    }
}

} // namespace engine
