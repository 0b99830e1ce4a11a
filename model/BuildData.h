#pragma once
// Construction progress per buildable object.
#include "engine/records/RecordVersion.h"
#include "model/GameEnums.h"
#include "model/RecordLimits.h"
#include "model/RecordRepair.h"

#include <cereal/cereal.hpp>
#include <map>
#include <optional>

class BuildObjectData {
public:
    int Current() const { return current; }
    bool IsBuild() const { return isBuild; }
    // No bound: refunds may take it below zero.
    void Add(int value) { current += value; }
    void Build() { isBuild = true; }

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<BuildObjectData>(version, "BuildObjectData");
        archive(current);
        archive(isBuild);
    }

private:
    friend class BuildData;
    int current = 0;
    bool isBuild = false;
};

class BuildData {
public:
    // Creates the entry (nothing paid, not built) on first access.
    BuildObjectData& GetObjectData(EObjectType type);

    const std::optional<std::map<EObjectType, BuildObjectData>>& Entries() const { return buildDictionary; }

    // Entries under keys that name no buildable object are dropped; a paid
    // amount past the object's price is cut to it (more would finish the
    // building at once). Below zero is left alone: refunds may take it there.
    void Repair(const RecordLimits& limits, RecordRepairs& repairs);

    template <class Archive> void serialize(Archive& archive, std::uint32_t version) {
        engine::CheckRecordVersion<BuildData>(version, "BuildData");
        archive(buildDictionary);
    }

private:
    std::optional<std::map<EObjectType, BuildObjectData>> buildDictionary;
};

CEREAL_CLASS_VERSION(BuildObjectData, 1);
CEREAL_CLASS_VERSION(BuildData, 1);
