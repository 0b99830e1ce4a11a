#include "model/UpgradeConfig.h"

#include "engine/core/Log.h"
#include "model/ConfigMath.h"

#include <algorithm>

int UpgradeConfig::GetPrice(int level) const {
    const int capped = std::min(level, MaxLevel);
    return BasePrice + config_math::TruncatedProduct(PriceModifier, capped);
}

void UpgradeConfig::CheckContent(const UpgradeConfig& config, engine::ReadContext& ctx) {
    config_math::CheckPriceCurve(config.BasePrice, "PriceModifier", config.PriceModifier,
                                 std::max(config.MaxLevel - 1, 0), ctx);
}

float UpgradeConfig::GetValue(int level) const {
    // BaseValue 2, ValueModifier 0.5 and MaxLevel 4 give 3.5 at level 3, and 4 at level 9.
    const float capped = static_cast<float>(std::min(level, MaxLevel));
    const float value = BaseValue + ValueModifier * capped;
    const float top = BaseValue + ValueModifier * static_cast<float>(MaxLevel);
    engine::Log::Info("Upgrade " + EnumName(Type) + " Value " + config_math::FloatText(value));
    if (value < 0.1f) {
        return 0.1f;
    }
    return value > top ? top : value;
}
