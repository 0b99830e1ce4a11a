#include "engine/core/Random.h"

namespace engine {

float RandomSource::Value() {
    // 24 bits give every float step in 0..1, both ends reachable.
    return static_cast<float>(engine() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // 32 random bits times the span: the high word is the pick. Draws whose
    // low word falls below 2^32 mod span would favour some picks; they are
    // drawn again, so every value is equally likely.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    const auto draw = [this, span] { return static_cast<uint64_t>(engine() >> 32) * span; };
    uint64_t product = draw();
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t biased = (0u - span) % span;
        while (static_cast<uint32_t>(product) < biased) {
            product = draw();
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

} // namespace engine
