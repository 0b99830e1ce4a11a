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
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(engine);
}

} // namespace engine
