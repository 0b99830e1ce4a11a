#pragma once
// What the game side tells the mixer, through a queue that never blocks.
#include <array>
#include <atomic>
#include <cstddef>

namespace engine {

struct VoiceCommand {
    enum class Kind { Start, Update, Stop, StopAll, Master, Bus };
    Kind kind = Kind::Start;
    int slot = 0;    // Bus: which bus
    int cue = 0;     // Start: index into the mixer's samples
    float gain = 0;  // Start, Update, Master, Bus
    float pan = 0;   // -1 left .. 1 right
    float pitch = 1; // Start: playback rate
    bool loop = false;
    int bus = 0;     // Start: the bus the voice plays on
    float glide = 0; // Master, Bus: seconds the change takes (0: at once, without a click)
};

// One producer (the main thread), one consumer (the mixing thread). A full
// queue refuses the command rather than wait.
template <size_t Capacity> class CommandQueue {
public:
    bool Push(const VoiceCommand& command) {
        const size_t tail = writeAt.load(std::memory_order_relaxed);
        const size_t next = (tail + 1) % Capacity;
        if (next == readAt.load(std::memory_order_acquire)) {
            return false;
        }
        items[tail] = command;
        writeAt.store(next, std::memory_order_release);
        return true;
    }
    bool Pop(VoiceCommand& command) {
        const size_t head = readAt.load(std::memory_order_relaxed);
        if (head == writeAt.load(std::memory_order_acquire)) {
            return false;
        }
        command = items[head];
        readAt.store((head + 1) % Capacity, std::memory_order_release);
        return true;
    }

private:
    std::array<VoiceCommand, Capacity> items{};
    std::atomic<size_t> writeAt{0};
    std::atomic<size_t> readAt{0};
};

} // namespace engine
