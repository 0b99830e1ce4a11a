/*
 * Stamps each requested pulse and files it in one of two lists, chosen by a global switch, then
 * passes the played ones to an optional device hook. All functions share one state object, created
 * on first use and not locked, so calls must not overlap between threads. The lists grow until
 * ClearPulses or Reset empties them.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"

#include <chrono>
#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {

struct HapticsState {
    bool enabled = true;
    std::vector<HapticPulse> played;
    std::vector<HapticPulse> suppressed;
    Haptics::DeviceHook device;
    Haptics::Clock clock;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

HapticStamp DefaultStamp() {
    // Fixed by the first call made with no clock set, which therefore returns about 0 seconds;
    // Haptics::Reset does not restart it.
    static const auto start = std::chrono::steady_clock::now();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {0, elapsed.count()};
}

} // namespace

const char* HapticKindName(HapticKind kind) {
    switch (kind) {
    case HapticKind::LightImpact:
        return "light impact";
    case HapticKind::MediumImpact:
        return "medium impact";
    }
    return "?";
}

void Haptics::Play(HapticKind kind) {
    HapticsState& state = State();
    const HapticPulse pulse{kind, state.clock ? state.clock() : DefaultStamp()};
    if (!state.enabled) {
        state.suppressed.push_back(pulse);
        return;
    }
    // Recorded before the hook runs, so the pulse stays in the list even when the device throws.
    state.played.push_back(pulse);
    if (state.device) {
        try {
            state.device(kind);
        } catch (const std::exception& error) {
            Log::Warning(std::string("haptics: the device failed to play a pulse: ") + error.what());
        }
    }
}

void Haptics::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Haptics::IsEnabled() {
    return State().enabled;
}

const std::vector<HapticPulse>& Haptics::Pulses() {
    return State().played;
}
const std::vector<HapticPulse>& Haptics::Suppressed() {
    return State().suppressed;
}

void Haptics::ClearPulses() {
    State().played.clear();
    State().suppressed.clear();
}

void Haptics::SetDevice(DeviceHook hook) {
    State().device = std::move(hook);
}
void Haptics::SetClock(Clock clock) {
    State().clock = std::move(clock);
}

void Haptics::Reset() {
    State() = HapticsState{};
}

} // namespace engine
