/*
 * Keeps the sources in a map keyed by step, then name, so plain iteration gives the run order.
 */
#include "model/GameDataSources.h"

#include <map>
#include <utility>

namespace {

std::map<std::pair<int, std::string>, GameDataSource>& Sources() {
    static std::map<std::pair<int, std::string>, GameDataSource> sources;
    return sources;
}

} // namespace

void AddGameDataSource(const std::string& name, int step, GameDataSource source) {
    auto& sources = Sources();
    // Erasing by name first stops a source that is added again at another step from running twice.
    std::erase_if(sources, [&name](const auto& entry) { return entry.first.second == name; });
    sources.emplace(std::make_pair(step, name), std::move(source));
}

void FillGameDataFromSources(Corvel::GameData& game, engine::Scene& scene) {
    for (auto& [key, source] : Sources()) {
        source(game, scene);
    }
}
