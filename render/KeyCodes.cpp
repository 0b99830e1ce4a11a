#include "render/KeyCodes.h"

namespace render {
namespace {

// USB HID usage page 7 (keyboard), as SDL_scancode.h numbers it.
enum Usage : int {
    A = 4,
    Z = 29,
    Digit1 = 30,
    Digit9 = 38,
    Digit0 = 39,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    Tab = 43,
    Space = 44,
    F1 = 58,
    F12 = 69,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    KeypadEnter = 88,
    LeftControl = 224,
    LeftShift = 225,
    RightControl = 228,
    RightShift = 229,
};

} // namespace

engine::Key KeyFromScancode(int scancode) {
    using engine::Key;
    auto offset = [](Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); };
    if (scancode >= A && scancode <= Z) {
        return offset(Key::A, scancode - A);
    }
    if (scancode >= Digit1 && scancode <= Digit9) {
        return offset(Key::Num1, scancode - Digit1);
    }
    if (scancode >= F1 && scancode <= F12) {
        return offset(Key::F1, scancode - F1);
    }
    switch (scancode) {
    case Digit0:
        return Key::Num0;
    case Space:
        return Key::Space;
    case Escape:
        return Key::Escape;
    case Return:
    case KeypadEnter:
        return Key::Enter;
    case Tab:
        return Key::Tab;
    case Backspace:
        return Key::Backspace;
    case LeftShift:
        return Key::LeftShift;
    case RightShift:
        return Key::RightShift;
    case LeftControl:
        return Key::LeftControl;
    case RightControl:
        return Key::RightControl;
    case Left:
        return Key::Left;
    case Right:
        return Key::Right;
    case Up:
        return Key::Up;
    case Down:
        return Key::Down;
    default:
        return Key::Unknown;
    }
}

} // namespace render
