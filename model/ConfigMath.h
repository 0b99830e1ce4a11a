#pragma once
// Shared arithmetic of the configuration formulas: single precision, and a
// product truncated toward zero before it meets any integer.
#include <string>

namespace config_math {

inline int TruncatedProduct(float modifier, int level) {
    return static_cast<int>(modifier * static_cast<float>(level));
}

// Shortest text that reads back as the same float ("5", "5.5", "0.1").
std::string FloatText(float value);

// A configuration asked for a key it has no entry for.
[[noreturn]] void MissingEntry(const std::string& assetId, const std::string& what);

} // namespace config_math
