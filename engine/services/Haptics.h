#pragma once
// Haptic pulses: light and medium impacts behind one global switch.
// Every pulse that plays is recorded (Pulses) so tests can see it, and is
// handed to the device hook (the desktop sets one that rumbles a gamepad when
// one is present). A pulse requested while haptics are switched off does not
// play: it is not in Pulses() and does not reach the device; it is only
// counted in Suppressed(), so tests can tell "asked but off" from "never asked".
// Haptics start switched on (the library's own default before the first switch).
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

enum class HapticKind { LightImpact, MediumImpact };

const char* HapticKindName(HapticKind kind);

// When a pulse happened, as the clock hook reports it.
struct HapticStamp {
    std::uint64_t frame = 0;
    double time = 0.0; // seconds
};

struct HapticPulse {
    HapticKind kind = HapticKind::LightImpact;
    HapticStamp at;
};

class Haptics {
public:
    static void LightImpact() { Play(HapticKind::LightImpact); }
    static void MediumImpact() { Play(HapticKind::MediumImpact); }
    static void Play(HapticKind kind);

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static const std::vector<HapticPulse>& Pulses();     // played, in order
    static const std::vector<HapticPulse>& Suppressed(); // requested while off
    static void ClearPulses();

    // Called with each played pulse (nullptr: no device). A hook that throws
    // is reported as a warning and the pulse still counts as played.
    using DeviceHook = std::function<void(HapticKind)>;
    static void SetDevice(DeviceHook hook);

    // Stamps pulses; the world sets it to its frame counter and time.
    // Default: frame 0 and seconds since the first pulse request.
    using Clock = std::function<HapticStamp()>;
    static void SetClock(Clock clock);

    // Back to the start state: on, no records, no device, default clock.
    static void Reset();
};

} // namespace engine
