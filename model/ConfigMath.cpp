/*
 * Prints floats in their shortest round-trip form, and turns a failed configuration lookup into a
 * std::out_of_range naming the asset and the key.
 */
#include "model/ConfigMath.h"

#include <charconv>
#include <stdexcept>

namespace config_math {

std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void MissingEntry(const std::string& assetId, const std::string& what) {
    throw std::out_of_range("configuration \"" + assetId + "\" has no entry for " + what);
}

} // namespace config_math
