/*
 * Translates game events (a resource collected, an object built or upgraded) into mission kinds
 * and reports them to the player component, whose OnMissionProgression signal MissionSystem
 * listens to. Each report is a lookup followed by Raise, and an event without a matching kind is
 * dropped silently.
 */
#include "progression/MissionsExtension.h"

#include "model/GameData.h"
#include "model/GameSession.h"
#include "player/PlayerComponent.h"

#include <stdexcept>
#include <utility>

namespace {

using O = EObjectType;
using M = EMissionType;

// An object without a row here gives no build report, so a new object that missions should count
// needs one.
constexpr std::pair<O, M> BuildTable[] = {
    {O::WaterMill1, M::BuildWaterMill1},
    {O::WaterMill2, M::BuildWaterMill2},
    {O::WaterMill3, M::BuildWaterMill3},
    {O::WindMill1, M::BuildWindMill1},
    {O::WindMill2, M::BuildWindMill2},
    {O::WindMill3, M::BuildWindMill3},
    {O::Income1, M::BuildIncome1},
    {O::Income2, M::BuildIncome2},
    {O::Income3, M::BuildIncome3},
    {O::Income4, M::BuildIncome4},
    {O::Income5, M::BuildIncome5},
    {O::Income6, M::BuildIncome6},
    {O::Income7, M::BuildIncome7},
    {O::Exchanger1, M::BuildExchange},
    {O::PlayerUpgrade1, M::BuildPlayerUpgrade},
    {O::Elevator, M::BuildElevator},
};

// Only the mills have upgrade kinds; upgrading Income1, for example, finds no row and reports
// nothing.
constexpr std::pair<O, M> UpgradeTable[] = {
    {O::WaterMill1, M::UpgradeWaterMill1}, {O::WaterMill2, M::UpgradeWaterMill2},
    {O::WaterMill3, M::UpgradeWaterMill3}, {O::WindMill1, M::UpgradeWindMill1},
    {O::WindMill2, M::UpgradeWindMill2},   {O::WindMill3, M::UpgradeWindMill3},
};

// Linear search that returns the first match, so an object should have a single row per table.
template <size_t N> std::optional<M> Lookup(const std::pair<O, M> (&table)[N], O type) {
    for (const auto& [object, kind] : table) {
        if (object == type) {
            return kind;
        }
    }
    return std::nullopt;
}

void Raise(std::optional<M> kind) {
    if (!kind) {
        return;
    }
    GameData* game = SessionGameData();
    PlayerComponent* player = game != nullptr ? game->playerComponent.Get() : nullptr;
    if (player == nullptr) {
        // Thrown only for an event that has a kind; unmapped events have already returned and need
        // no player.
        throw std::logic_error("a mission report needs the player in the scene registry");
    }
    player->MissionProgression(*kind);
}

} // namespace

std::optional<EMissionType> MissionsExtension::CollectKind(EResourceType type) {
    switch (type) {
    case EResourceType::Money:
        return M::GetMoney;
    case EResourceType::Tree:
        return M::GetTree;
    case EResourceType::Stone:
        return M::GetStone;
    }
    // Reached for a value other than the three above, which then raises no report.
    return std::nullopt;
}

std::optional<EMissionType> MissionsExtension::BuildKind(EObjectType type) {
    return Lookup(BuildTable, type);
}
std::optional<EMissionType> MissionsExtension::UpgradeKind(EObjectType type) {
    return Lookup(UpgradeTable, type);
}

void MissionsExtension::ResourceCollect(EResourceType type) {
    Raise(CollectKind(type));
}
void MissionsExtension::Build(EObjectType type) {
    Raise(BuildKind(type));
}
void MissionsExtension::Upgrade(EObjectType type) {
    Raise(UpgradeKind(type));
}
