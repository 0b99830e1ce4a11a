#pragma once
// Mission progress reports: gameplay code says what happened, this turns it
// into a mission kind and raises it on the player. Unlisted things raise nothing.
#include "model/GameEnums.h"

#include <optional>

struct MissionsExtension {
    static void ResourceCollect(EResourceType type);
    static void Build(EObjectType type);
    static void Upgrade(EObjectType type);

    // The translation tables, for reporting and for tests.
    static std::optional<EMissionType> CollectKind(EResourceType type);
    static std::optional<EMissionType> BuildKind(EObjectType type);
    static std::optional<EMissionType> UpgradeKind(EObjectType type);
};
