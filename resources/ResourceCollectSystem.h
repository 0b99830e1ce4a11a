#pragma once
// Picks up pieces lying on the ground when the player walks over them, or
// makes them hop when the player has no room.
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

namespace engine {
class Transform;
} // namespace engine

class ResourceCollectSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    static constexpr float FlyInDuration = 0.35f;

    int countForCollect = 1;

    void OnInit() override;

    template <class F> static void Fields(F& f) {
        f("countForCollect", &ResourceCollectSystem::countForCollect);
    }

private:
    void Collect(engine::Transform& other);
    void AddResource(EResourceType type);
};
