#pragma once
// Shared arithmetic of the configuration formulas: single precision, and a
// product truncated toward zero before it meets any integer.
#include <string>

namespace engine {
class ReadContext;
}

namespace config_math {

inline int TruncatedProduct(float modifier, int level) {
    return static_cast<int>(modifier * static_cast<float>(level));
}

// Shortest text that reads back as the same float ("5", "5.5", "0.1").
std::string FloatText(float value);

// A configuration asked for a key it has no entry for.
[[noreturn]] void MissingEntry(const std::string& assetId, const std::string& what);

// A price curve may fall, but not below 0 at a level it is offered for: a
// negative price would pay the player. Fails at the modifier field otherwise.
void CheckPriceCurve(int basePrice, const char* modifierName, float modifier, int lastLevel,
                     engine::ReadContext& ctx);

} // namespace config_math
