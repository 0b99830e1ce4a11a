#include "model/BuildData.h"

#include <limits>

BuildObjectData& BuildData::GetObjectData(EObjectType type) {
    if (!buildDictionary) {
        buildDictionary.emplace();
    }
    return (*buildDictionary)[type];
}

void BuildData::Repair(const RecordLimits& limits, RecordRepairs& repairs) {
    if (!buildDictionary) {
        return;
    }
    DropUnknownKeys(
        *buildDictionary, [](EObjectType t) { return t != EObjectType::None && IsNamedValue(t); },
        "buildDictionary", repairs);
    for (auto& [type, entry] : *buildDictionary) {
        const int price = RecordLimits::Of(limits.buildPrices, type, std::numeric_limits<int>::max());
        if (entry.current > price) {
            repairs.push_back("buildDictionary[" + EnumName(type) + "].current " +
                              std::to_string(entry.current) + " is past the price " + std::to_string(price) +
                              ": set to it");
            entry.current = price;
        }
    }
}
