#include "model/ConfigMath.h"

#include "engine/core/ReadContext.h"

#include <charconv>
#include <stdexcept>

namespace config_math {

std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void CheckPriceCurve(int basePrice, const char* modifierName, float modifier, int lastLevel,
                     engine::ReadContext& ctx) {
    // Linear, so the lowest price is at one end.
    const int level = modifier < 0 ? lastLevel : 0;
    const int price = basePrice + TruncatedProduct(modifier, level);
    if (price >= 0) {
        return;
    }
    engine::ReadContext::Step step(ctx, modifierName);
    ctx.Fail(FloatText(modifier) + " takes the price below 0: " + std::to_string(price) + " at level " +
             std::to_string(level) + ", which would pay the player");
}

void MissingEntry(const std::string& assetId, const std::string& what) {
    throw std::out_of_range("configuration \"" + assetId + "\" has no entry for " + what);
}

} // namespace config_math
