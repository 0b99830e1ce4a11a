#pragma once
// Scene searches that fill the scene registry at loading, contributed by the
// game libraries that own the component kinds (the loading system cannot see
// them all). Each library adds its sources from its registration function.
#include <functional>
#include <string>

namespace engine {
class Scene;
} // namespace engine

namespace Corvel {
class GameData;
} // namespace Corvel

using GameDataSource = std::function<void(Corvel::GameData& game, engine::Scene& scene)>;

// `step` orders the sources (lower first); a later call under the same name replaces the source.
void AddGameDataSource(const std::string& name, int step, GameDataSource source);
// Runs every source in step order, then name order.
void FillGameDataFromSources(Corvel::GameData& game, engine::Scene& scene);
