#pragma once
// What the map still offers once the mission chain is done, in the order
// the banner leads the player through it: every mill to its top level, the
// helper of every house, the player upgrades to their top.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
} // namespace engine
namespace Corvel {
class GameData;
class PlayerData;
} // namespace Corvel

class MillUpgradesConfig;
class UpgradeConfig;

struct ChainGoal {
    std::string name;
    // Levels (or helpers) reached of all there are.
    int done = 0;
    int total = 0;
    // The open pad where the next step is bought; none when no pad of the
    // goal is open now (a house without power sells no helper).
    engine::Transform* target = nullptr;
};

struct ChainGoalSources {
    const MillUpgradesConfig* mills = nullptr;
    const std::vector<const UpgradeConfig*>* upgrades = nullptr;
    // Where the upgrade window opens.
    engine::Transform* upgradePad = nullptr;
};

// The first goal not yet reached; none when every one is.
std::optional<ChainGoal> NextChainGoal(const Corvel::PlayerData& player, const Corvel::GameData& game,
                                       const ChainGoalSources& sources);
