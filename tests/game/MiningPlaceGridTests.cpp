#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "resources/MiningPlaceComponent.h"
#include "resources/MiningPlaceGrid.h"

#include <gtest/gtest.h>

namespace {

using Places = MiningPlaceGrid::Places;

template <class Accept>
MiningPlaceComponent* WalkForClosest(const Places& places, const engine::Vec3& from, Accept accept) {
    MiningPlaceComponent* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : places) {
        MiningPlaceComponent* place = ref.Get();
        if (place == nullptr || !accept(*place)) {
            continue;
        }
        const engine::Vec3 d = place->transform().position() - from;
        const float distance = glm::dot(d, d);
        if (best == nullptr || distance < bestDistance) {
            best = place;
            bestDistance = distance;
        }
    }
    return best;
}

// The grid must answer exactly as the walk of the list it replaces: the same
// place, ties to the earlier in the list, from anywhere, as the list changes.
TEST(MiningPlaceGrid, FindsWhatAWalkOfTheListFinds) {
    RegisterGameTypes();
    engine::World world;
    uint32_t seed = 12345;
    const auto next = [&seed](float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    Places places;
    const auto add = [&](engine::Vec3 at, EResourceType type) {
        engine::GameObject& o = world.scene().CreateObject("Place");
        o.transform().SetPosition(at);
        auto& place = o.AddComponent<MiningPlaceComponent>();
        place.resourceType = type;
        places.emplace_back(&place);
        return &place;
    };
    for (int i = 0; i < 300; ++i) {
        const EResourceType type = i % 3 == 0 ? EResourceType::Stone : EResourceType::Tree;
        // Every seventh stands where an earlier one stands: equal distances from everywhere.
        const engine::Vec3 at = i % 7 == 6
                                    ? places[static_cast<size_t>(i / 2)]->transform().position()
                                    : engine::Vec3{next(-70, 90), i % 5 == 0 ? 19.0f : 0.0f, next(-50, 80)};
        MiningPlaceComponent* place = add(at, type);
        if (i % 4 == 1) {
            place->SetState(EMiningState::Recovery, false);
        }
    }
    // Equal distances from places in different cells: the earlier in the list
    // (east) wins, though the search meets the west one first.
    std::vector<engine::Vec3> points = {
        {0, 0, 0}, {-70, 0, -50}, {90, 19, 80}, {5000, 0, -3000}, {-1e6f, 0, 0}};
    for (const float x : {200.0f, 260.0f, 320.0f}) {
        const engine::Vec3 between{x, 0, 200};
        add(between + engine::Vec3{12, 0, 0}, EResourceType::Tree);
        add(between - engine::Vec3{12, 0, 0}, EResourceType::Tree);
        points.push_back(between);
    }
    // A destroyed place stays in the list as a dead handle.
    world.scene().DestroyImmediate(places[10]->gameObject());

    const std::vector<std::pair<const char*, bool (*)(const MiningPlaceComponent&)>> filters = {
        {"free trees",
         [](const MiningPlaceComponent& p) {
             return p.ResourceType() == EResourceType::Tree && p.CurrentState() == EMiningState::CanMining;
         }},
        {"free stones",
         [](const MiningPlaceComponent& p) {
             return p.ResourceType() == EResourceType::Stone && p.CurrentState() == EMiningState::CanMining;
         }},
        {"none", [](const MiningPlaceComponent&) { return false; }},
    };
    for (int i = 0; i < 300; ++i) {
        points.push_back({next(-120, 140), next(0, 20), next(-100, 130)});
    }
    for (const auto& ref : places) {
        if (ref.Get() != nullptr) {
            points.push_back(ref->transform().position()); // standing on a place
        }
    }
    MiningPlaceGrid grid;
    const auto check = [&](const char* stage) {
        SCOPED_TRACE(stage);
        for (const auto& [name, accept] : filters) {
            SCOPED_TRACE(name);
            for (const engine::Vec3& from : points) {
                ASSERT_EQ(grid.Closest(places, from, accept), WalkForClosest(places, from, accept))
                    << from.x << ", " << from.y << ", " << from.z;
            }
        }
    };
    check("first");
    for (int i = 0; i < 40; ++i) {
        add({next(150, 400), 0, next(-50, 80)}, EResourceType::Tree); // the list grows: made again
    }
    check("grown");
    Places none;
    EXPECT_EQ(grid.Closest(none, {0, 0, 0}, filters[0].second), nullptr);
}

} // namespace
