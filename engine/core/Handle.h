#pragma once
// A handle to something that can die (a tween, a routine, a pending return,
// a signal's listener): the slot it lives in and that slot's generation when
// it was handed out. Only its table answers whether it still lives; freeing
// bumps the generation, so an old handle stays gone when the slot is reused.
// The default handle was never handed out and is never alive.
#include <cstdint>

namespace engine {

template <class Tag> class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(uint32_t slot, uint32_t generation) : slotIndex(slot), slotGeneration(generation) {}

    constexpr uint32_t slot() const { return slotIndex; }
    constexpr uint32_t generation() const { return slotGeneration; }
    constexpr bool operator==(const Handle&) const = default;

private:
    uint32_t slotIndex = 0;
    uint32_t slotGeneration = 0; // no table hands out generation 0
};

} // namespace engine
