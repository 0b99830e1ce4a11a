#pragma once
// Range checks of the saved progress on load. Each record class checks its
// own fields against what the game allows and repairs what it can: a value
// out of range is clamped, an entry under a key the game does not know is
// dropped. Every repair is one line of the list, for the log.
#include "model/GameEnums.h"

#include <string>
#include <vector>

using RecordRepairs = std::vector<std::string>;

// Whether `value` is one of the enumeration's named values.
template <class E>
requires requires {
    engine::EnumNames<E>::values;
}
bool IsNamedValue(E value) {
    for (const auto& [v, name] : engine::EnumNames<E>::values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// Clamps `value` into lo..hi, noting the change under `field`.
inline void ClampField(int& value, int lo, int hi, const std::string& field, RecordRepairs& repairs) {
    const int clamped = value < lo ? lo : value > hi ? hi : value;
    if (clamped != value) {
        repairs.push_back(field + " " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                          std::to_string(hi) + ": set to " + std::to_string(clamped));
        value = clamped;
    }
}

// Drops every entry of `entries` whose key `known` refuses, noting each.
template <class Map, class Known>
void DropUnknownKeys(Map& entries, Known known, const std::string& field, RecordRepairs& repairs) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (known(it->first)) {
            ++it;
            continue;
        }
        repairs.push_back(field + " has an entry under the unknown key " +
                          std::to_string(static_cast<long long>(it->first)) + ": dropped");
        it = entries.erase(it);
    }
}
