/*
 * Builds the grid that Closest searches: one pass finds the ground bounds of the live places, a
 * second files each one's list index under its cell. The list's address, data pointer and size are
 * noted so that Closest can tell when to build again.
 */
#include "resources/MiningPlaceGrid.h"

#include "engine/core/Transform.h"
#include "resources/MiningPlaceComponent.h"

#include <cmath>
#include <limits>

namespace {

// Keeps cellSize above zero even when the places share one spot, since CellX and CellZ divide by
// it.
constexpr float SmallestCell = 8;
constexpr float MostCellsPerSide = 256;

} // namespace

engine::Vec3 detail::PlacePosition(const MiningPlaceComponent& place) {
    return place.transform().position();
}

int MiningPlaceGrid::CellX(float x) const {
    // A plain cast would round toward zero: with cells of 8, a point 4 below the origin must give
    // -1, not 0.
    return static_cast<int>(std::floor((x - originX) / cellSize));
}

int MiningPlaceGrid::CellZ(float z) const {
    return static_cast<int>(std::floor((z - originZ) / cellSize));
}

void MiningPlaceGrid::Build(const Places& places) {
    builtFrom = &places;
    builtData = places.data();
    builtSize = places.size();
    float lowX = std::numeric_limits<float>::max(), lowZ = lowX;
    float highX = std::numeric_limits<float>::lowest(), highZ = highX;
    for (const auto& ref : places) {
        if (const MiningPlaceComponent* place = ref.Get()) {
            const engine::Vec3 at = detail::PlacePosition(*place);
            lowX = std::min(lowX, at.x);
            lowZ = std::min(lowZ, at.z);
            highX = std::max(highX, at.x);
            highZ = std::max(highZ, at.z);
        }
    }
    cells.clear();
    // The bounds are still crossed when there was no live place; zero columns and rows make
    // Closest find no cell to visit.
    if (lowX > highX) {
        columns = rows = 0;
        return;
    }
    // Wide maps get larger cells: a span of 4096 gives 16, and 257 columns with the far edge.
    cellSize = std::max({SmallestCell, (highX - lowX) / MostCellsPerSide, (highZ - lowZ) / MostCellsPerSide});
    originX = lowX;
    originZ = lowZ;
    columns = CellX(highX) + 1;
    rows = CellZ(highZ) + 1;
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (size_t index = 0; index < places.size(); ++index) {
        if (const MiningPlaceComponent* place = places[index].Get()) {
            const engine::Vec3 at = detail::PlacePosition(*place);
            cells[static_cast<size_t>(CellZ(at.z)) * static_cast<size_t>(columns) +
                  static_cast<size_t>(CellX(at.x))]
                .push_back(static_cast<uint32_t>(index));
        }
    }
}
