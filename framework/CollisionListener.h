#pragma once
// Turns the engine's contact callbacks into events carrying the other
// object's transform.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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

    // Subscribes a member of a component; it is no longer called once that
    // component is destroyed.
    template <class C> void SubscribeTriggerEnter(C& owner, void (C::*handler)(engine::Transform&)) {
        TriggerEnterEvent.Subscribe(Bound(owner, handler));
    }
    template <class C> void SubscribeTriggerExit(C& owner, void (C::*handler)(engine::Transform&)) {
        TriggetExitEvent.Subscribe(Bound(owner, handler));
    }

    void OnCollisionEnter(engine::Collider& other) override;
    void OnCollisionExit(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    template <class C> static auto Bound(C& owner, void (C::*handler)(engine::Transform&)) {
        return [self = engine::Ref<C>(owner), handler](engine::Transform& other) {
            if (C* live = self.Get()) {
                (live->*handler)(other);
            }
        };
    }
};

} // namespace Corvel
