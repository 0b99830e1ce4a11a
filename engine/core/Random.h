#pragma once
// The one seeded random source of the running game. Every draw maps the
// generator's bits to a range here, by our own arithmetic: standard
// distributions map differently per standard library, and the native and the
// browser builds must play the same game from the same seed.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : engine(seed) {}
    float Value();                        // 0..1 inclusive
    float Range(float min, float max);    // both ends included
    int Range(int min, int maxExclusive); // min when the range is empty

private:
    std::mt19937_64 engine;
};

struct Random {
    static RandomSource& Source();
    static float Range(float min, float max) { return Source().Range(min, max); }
    static int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
};

} // namespace engine
