/*
 * Builds and tests layer bit masks: Of({0, 3}) is 9. A layer outside 0..31 gives no bit, which
 * avoids an invalid shift and makes Contains false even for Everything.
 */
#pragma once
// Layer masks: one bit per object layer (0..31).
#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t Nothing = 0;

    static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    static constexpr uint32_t Of(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int l : layers) {
            mask |= Of(l);
        }
        return mask;
    }
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

} // namespace engine
