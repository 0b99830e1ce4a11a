#pragma once
// Price and value curve of one player upgrade (capacity or walking speed).
#include "engine/core/Asset.h"
#include "engine/core/FieldChecks.h"
#include "model/GameEnums.h"

class UpgradeConfig : public engine::Asset {
public:
    int BasePrice = 0;
    float PriceModifier = 0;
    float BaseValue = 0;
    float ValueModifier = 0;
    // How many levels the upgrade has, counted as the window shows them
    // (Level 1 .. Level MaxLevel): stored levels run 0 .. MaxLevel - 1, and
    // the formulas stop growing at MaxLevel.
    int MaxLevel = 0;
    EUpgradeType Type = EUpgradeType::PlayerCapacity;

    // Money price of the next upgrade from `level`, flat past MaxLevel.
    int GetPrice(int level) const;
    // The upgraded quantity at `level`: never below 0.1, never past the MaxLevel value. Logs it.
    float GetValue(int level) const;

    // Every price a row can show, up to stored level MaxLevel - 1, is at least 0.
    static void CheckContent(const UpgradeConfig& config, engine::ReadContext& ctx);

    template <class F> static void Fields(F& f) {
        f("BasePrice", &UpgradeConfig::BasePrice, engine::AtLeast(0));
        f("PriceModifier", &UpgradeConfig::PriceModifier);
        f("BaseValue", &UpgradeConfig::BaseValue);
        f("ValueModifier", &UpgradeConfig::ValueModifier);
        f("MaxLevel", &UpgradeConfig::MaxLevel, engine::AtLeast(0));
        f("Type", &UpgradeConfig::Type);
    }
};
