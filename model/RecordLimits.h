#pragma once
// Upper bounds of the saved numbers that the content implies: how many
// missions there are, how far each upgrade goes, what each building costs.
// A record repaired against them holds nothing that could make the game
// loop or overflow on it. A table left unset (no content at hand) bounds
// nothing; in a set table a key without an entry has the bound 0.
#include "model/GameEnums.h"

#include <map>
#include <optional>

struct RecordLimits {
    // missionIndex runs to the end of the list (the finished chain).
    std::optional<int> missionCount;
    // The largest count of any mission.
    std::optional<int> missionValue;
    std::optional<std::map<EUpgradeType, int>> upgradeLevels;
    std::optional<std::map<EObjectType, int>> millLevels;
    // The price of each buildable object: more can never be paid into it.
    std::optional<std::map<EObjectType, int>> buildPrices;

    template <class K> static int Of(const std::optional<std::map<K, int>>& table, K key, int unbounded) {
        if (!table) {
            return unbounded;
        }
        const auto it = table->find(key);
        return it != table->end() ? it->second : 0;
    }
};
