#pragma once
// Keeps a screen-edge indicator aimed at whatever the guide arrow points to,
// so the two never point at different places; no guide target, no indicator.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SideArrowScreenComponent;
class TutorialArrowComponent;

class GuideTargetIndicator : public engine::Component {
public:
    // Runs before the indicator places itself in the same frame.
    static constexpr int ExecutionOrder = -10;

    engine::Ref<TutorialArrowComponent> guide;
    engine::Ref<SideArrowScreenComponent> indicator;

    void Update() override;

    template <class F> static void Fields(F& f) {
        f("guide", &GuideTargetIndicator::guide);
        f("indicator", &GuideTargetIndicator::indicator);
    }
};
