#pragma once
// The scene registry's mining places binned on the ground plane, so that the
// closest place a helper may go to is found by looking at the cells around it
// instead of at every place of the map. Places are part of the map and stand
// still; the grid is made from their positions when first asked, and again
// when the registry's list changes.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class MiningPlaceComponent;

class MiningPlaceGrid {
public:
    using Places = std::vector<engine::Ref<MiningPlaceComponent>>;

    // What a walk of `places` in order gives: among the places `accept` takes,
    // the one with the smallest squared distance from `from` to its position,
    // ties to the earlier in the list; none if it takes none.
    template <class Accept>
    MiningPlaceComponent* Closest(const Places& places, const engine::Vec3& from, Accept&& accept);

private:
    static constexpr int FarRings = 64;
    void Build(const Places& places);
    int CellX(float x) const;
    int CellZ(float z) const;

    const Places* builtFrom = nullptr;
    const engine::Ref<MiningPlaceComponent>* builtData = nullptr;
    size_t builtSize = 0;
    float cellSize = 8;
    float originX = 0, originZ = 0;
    int columns = 0, rows = 0;
    // Registry indices per cell (row-major), ascending.
    std::vector<std::vector<uint32_t>> cells;
};

namespace detail {
engine::Vec3 PlacePosition(const MiningPlaceComponent& place);
} // namespace detail

template <class Accept>
MiningPlaceComponent* MiningPlaceGrid::Closest(const Places& places, const engine::Vec3& from,
                                               Accept&& accept) {
    if (builtFrom != &places || builtData != places.data() || builtSize != places.size()) {
        Build(places);
    }
    MiningPlaceComponent* best = nullptr;
    size_t bestIndex = 0;
    float bestDistance = 0;
    const auto consider = [&](uint32_t index) {
        MiningPlaceComponent* place = places[index].Get();
        if (place == nullptr || !accept(*place)) {
            return;
        }
        const engine::Vec3 d = detail::PlacePosition(*place) - from;
        const float distance = glm::dot(d, d);
        if (best == nullptr || distance < bestDistance || (distance == bestDistance && index < bestIndex)) {
            best = place;
            bestIndex = index;
            bestDistance = distance;
        }
    };
    const auto visit = [&](int x, int z) {
        if (x >= 0 && x < columns && z >= 0 && z < rows) {
            for (const uint32_t index :
                 cells[static_cast<size_t>(z) * static_cast<size_t>(columns) + static_cast<size_t>(x)]) {
                consider(index);
            }
        }
    };
    const int cx = CellX(from.x);
    const int cz = CellZ(from.z);
    const int lastRing = std::max({cx, columns - 1 - cx, cz, rows - 1 - cz, 0});
    if (lastRing > FarRings) {
        // Far off the map: rings of empty cells would cost more than the list.
        for (size_t index = 0; index < places.size(); ++index) {
            consider(static_cast<uint32_t>(index));
        }
        return best;
    }
    for (int ring = 0; ring <= lastRing; ++ring) {
        // Every place not yet seen lies more than (ring - 1) cells away on the
        // ground, so further than that in space; one more ring is slack for rounding.
        if (best != nullptr && ring >= 3) {
            const float reach = static_cast<float>(ring - 2) * cellSize;
            if (bestDistance < reach * reach) {
                break;
            }
        }
        if (ring == 0) {
            visit(cx, cz);
            continue;
        }
        for (int x = cx - ring; x <= cx + ring; ++x) {
            visit(x, cz - ring);
            visit(x, cz + ring);
        }
        for (int z = cz - ring + 1; z <= cz + ring - 1; ++z) {
            visit(cx - ring, z);
            visit(cx + ring, z);
        }
    }
    return best;
}
