#pragma once
// The elevator's pad: waiting on it rides the platform to the other stop.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
} // namespace engine

class ZoneFillerComponent;

class ElevatorComponent : public engine::Component {
public:
    engine::Ref<engine::Transform> Platform;
    engine::Ref<ZoneFillerComponent> ZoneFiller;

    template <class F> static void Fields(F& f) {
        f("Platform", &ElevatorComponent::Platform);
        f("ZoneFiller", &ElevatorComponent::ZoneFiller);
    }
};
