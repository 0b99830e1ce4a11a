#pragma once
// Turns the engine's contact callbacks into events carrying the other
// object's transform.
#include "engine/core/Component.h"
#include "framework/Event.h"

namespace engine {
class Transform;
class Collider;
} // namespace engine

namespace Corvel {

class CollisionListener : public engine::Component {
public:
    Event<engine::Transform&> CollisionEnterEvent;
    Event<engine::Transform&> CollisionExitEvent;
    Event<engine::Transform&> TriggerEnterEvent;
    Event<engine::Transform&> TriggetExitEvent;

    void OnCollisionEnter(engine::Collider& other) override;
    void OnCollisionExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace Corvel
