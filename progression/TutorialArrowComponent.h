#pragma once
// The 3D guide arrow: hovers over the player's head turned toward the target
// while the player is far, flies down to point at the target and bobs there
// once the player is near.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Transform;
} // namespace engine

class TutorialArrowComponent : public engine::Component {
public:
    float moveDuration = 0.3f;
    float speed = 250;

    engine::Transform* Target() const { return target.Get(); }
    bool NearThePlayer() const { return nearThePlayer; }
    bool Switching() const { return switchnig; }

    // The switch distance and static flag are kept even when the target is missing.
    void SetTarget(engine::Transform* targetTransform, bool isStatic, float arrowYPosTarget,
                   float distForTarget);
    // The object carrying that tag, 2 over it, switching at 2.5.
    void SetTarget(const std::string& targetTag, bool isStatic);
    void Deactivate();

    void Update() override;

    template <class F> static void Fields(F& f) {
        f("moveDuration", &TutorialArrowComponent::moveDuration);
        f("speed", &TutorialArrowComponent::speed);
    }

private:
    void MoveToPlayer(bool anyway);
    void MoveToTarget(bool anyway);
    engine::Quat GetRotation() const;
    void YoYo(bool status);
    bool RefreshPlayer();

    engine::Ref<engine::Transform> target;
    float distanceForTarget = 0;
    engine::Ref<engine::Transform> playerTransform;
    float arrowTargetYPos = 0;
    bool nearThePlayer = false;
    bool switchnig = false;
    bool isStaticTarget = false;
};
