#pragma once
// Money and energy gains: a burst of icons flies to the HUD counter, and a
// money gain is credited a moment later, reported and saved.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render_data/Sprite.h"
#include "framework/GameSystem.h"
#include "interface/GameUIScreen.h"
#include "model/GameEnums.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

struct ResourceAddData;

class AddResourceSystem : public Corvel::GameSystemWithScreen<GameUIScreen> {
public:
    // The credit waits for the icons to be about there.
    static constexpr float CreditDelay = 0.65f;

    engine::SpriteId energySprite;
    engine::Ref<engine::GameObject> iconTemplate;
    float minFlyValue = 3;
    float maxFlyValue = 6;

    void OnInit() override;

    template <class F> static void Fields(F& f) {
        f("energySprite", &AddResourceSystem::energySprite);
        f("iconTemplate", &AddResourceSystem::iconTemplate);
        f("minFlyValue", &AddResourceSystem::minFlyValue);
        f("maxFlyValue", &AddResourceSystem::maxFlyValue);
    }

private:
    void AnimateMoney(const ResourceAddData& resourceAddData, bool isEnergy);
    engine::Routine AddWithDelay(EResourceType type, int toAdd);
    void AddResource(EResourceType type, int toAdd);

    engine::Ref<engine::Camera> cam;
};
