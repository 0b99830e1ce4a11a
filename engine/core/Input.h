#pragma once
// Input state sampled once per frame: keys, pointer, touches and a gamepad
// stick. Devices (the desktop window, an input script) feed events; game
// code reads the state through the static accessors.
#include "engine/core/Math.h"

#include <array>
#include <bitset>
#include <string_view>
#include <vector>

namespace engine {

enum class Key : int {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Enter,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Key by its name ("A", "Space", "Left", ...); Unknown for anything else.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    // Device side: events since the last frame.
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void SetPointerPosition(Vec2 screenPixels) { pointer = screenPixels; }
    void PressPointer(int button = 0);
    void ReleasePointer(int button = 0);
    void SetTouches(std::vector<Touch> current) { touchList = std::move(current); }
    void SetStick(Vec2 value) { stickValue = value; }

    // Called by the world at the start of each frame.
    void BeginFrame();

    bool GetKey(Key k) const { return held.test(Index(k)); }
    bool GetKeyDown(Key k) const { return down.test(Index(k)); }
    bool GetMouseButton(int b) const { return Valid(b) && pointerHeld[b]; }
    bool GetMouseButtonDown(int b) const { return Valid(b) && pointerDown[b]; }
    bool GetMouseButtonUp(int b) const { return Valid(b) && pointerUp[b]; }
    Vec2 mousePosition() const { return pointer; }
    const std::vector<Touch>& touches() const { return touchList; }
    Vec2 stick() const { return stickValue; }

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static constexpr size_t KeyCount = static_cast<size_t>(Key::Count);

    std::bitset<KeyCount> held, down, pendingDown, pendingHeld;
    std::array<bool, 3> pointerHeld{}, pointerDown{}, pointerUp{};
    std::array<bool, 3> pendingPointerDown{}, pendingPointerUp{}, pendingPointerHeld{};
    Vec2 pointer{0};
    std::vector<Touch> touchList;
    Vec2 stickValue{0};
};

// The current world's input.
struct Input {
    static const InputState& State();
    static bool GetKey(Key k) { return State().GetKey(k); }
    static bool GetKeyDown(Key k) { return State().GetKeyDown(k); }
    static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
    static Vec2 stick() { return State().stick(); }
};

} // namespace engine
