/*
 * Calls the four collision callbacks of a listener by hand, with no physics step, and checks that
 * each raises its own event with the transform of the other object.
 */
#include "FrameworkFixture.h"
#include "engine/physics/BoxCollider.h"
#include "framework/CollisionListener.h"

namespace fwtest {
namespace {

class UtilityTest : public FrameworkTest {};

TEST_F(UtilityTest, CollisionListenerForwardsTheOtherTransformUnderEachEventName) {
    auto& listener = world.scene().CreateObject("Player").AddComponent<Corvel::CollisionListener>();
    auto& other = world.scene().CreateObject("Zone");
    auto& collider = other.AddComponent<engine::BoxCollider>();
    std::vector<std::string> seen;
    // Makes a tagged subscriber for one event. The name is copied because the inner lambda
    // outlives this call, while seen and other stay alive in the test body.
    auto note = [&](const char* name) {
        return [&seen, name, &other](engine::Transform& t) {
            // Comparing addresses means that the listener's own transform, or a copy, is recorded
            // as ":wrong".
            seen.push_back(std::string(name) + (&t == &other.transform() ? ":Zone" : ":wrong"));
        };
    };
    listener.TriggerEnterEvent.Subscribe(note("TriggerEnter"));
    listener.TriggetExitEvent.Subscribe(note("TriggetExit"));
    listener.CollisionEnterEvent.Subscribe(note("CollisionEnter"));
    listener.CollisionExitEvent.Subscribe(note("CollisionExit"));
    listener.OnTriggerEnter(collider);
    listener.OnTriggerExit(collider);
    listener.OnCollisionEnter(collider);
    listener.OnCollisionExit(collider);
    EXPECT_EQ(seen, (std::vector<std::string>{"TriggerEnter:Zone", "TriggetExit:Zone", "CollisionEnter:Zone",
                                              "CollisionExit:Zone"}));
}

} // namespace
} // namespace fwtest
