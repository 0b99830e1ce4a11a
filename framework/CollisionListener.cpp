/*
 * Each of the four contact callbacks raises one event and keeps nothing between calls; subscribers
 * get the other collider's transform by reference, and nothing about this object's own collider.
 */
#include "framework/CollisionListener.h"

#include "engine/physics/Collider.h"

namespace Corvel {

void CollisionListener::OnCollisionEnter(engine::Collider& other) {
    CollisionEnterEvent.Invoke(other.transform());
}
void CollisionListener::OnCollisionExit(engine::Collider& other) {
    CollisionExitEvent.Invoke(other.transform());
}
void CollisionListener::OnTriggerEnter(engine::Collider& other) {
    TriggerEnterEvent.Invoke(other.transform());
}
void CollisionListener::OnTriggerExit(engine::Collider& other) {
    TriggetExitEvent.Invoke(other.transform());
}

} // namespace Corvel
