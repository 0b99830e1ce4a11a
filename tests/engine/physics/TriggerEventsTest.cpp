/*
 * Records trigger and contact events as lines of text and compares the log with the expected
 * order. Zones and players write to one shared log, so it shows who hears of a meeting and also
 * who hears first: normally the older collider, then the younger. Moves alone raise nothing;
 * events are delivered by the world tick that Step runs, so tests move first, step, and then read
 * the log.
 */
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes "<own object> enter|exit <other object>" for every trigger or contact event.
struct Recorder : Component {
    // Belongs to the fixture. It has to be set before the first event, since Note writes through
    // it.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what, Collider& other) {
        log->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }
    void OnCollisionEnter(Collider& o) override { Note("hit", o); }
    void OnCollisionExit(Collider& o) override { Note("unhit", o); }
};

// Stands in for a faulty script, to show that the exception does not reach the tick or the other
// listeners.
struct Thrower : Component {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

class TriggerEvents : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> log;

    // A trigger box reaching 1 unit from its centre on each side, with a recorder of its own.
    GameObject& Zone(const char* name, Vec3 at) {
        auto& o = world.scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.size = Vec3(2);
        box.isTrigger = true;
        o.AddComponent<Recorder>().log = &log;
        return o;
    }
    CharacterController& Player(Vec3 at) {
        auto& o = world.scene().CreateObject("Player");
        o.transform().SetPosition(at);
        auto& cc = o.AddComponent<CharacterController>();
        cc.center = Vec3(0, 1, 0);
        o.AddComponent<Recorder>().log = &log;
        return cc;
    }
    void Step() { world.Tick(0.02f); }
};

// Pairs of colliders that did not move keep their answer; a zone carried onto
// a player who stands still must still enter and leave.
TEST_F(TriggerEvents, AZoneCarriedOverAStillPlayerEntersAndLeaves) {
    auto& carrier = world.scene().CreateObject("Carrier");
    Zone("Zone", {0, 1, 0}).transform().SetParent(&carrier.transform(), true);
    // The zone was attached with its world place kept, so this takes it to x = -6, clear of the
    // player.
    carrier.transform().SetPosition({-6, 0, 0});
    Player({0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        Step();
    }
    EXPECT_TRUE(log.empty());
    carrier.transform().SetPosition({0, 0, 0});
    Step();
    // A second step with the overlap unchanged must not report entering again.
    Step();
    carrier.transform().SetPosition({6, 0, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player", "Player enter Zone", "Zone exit Player",
                                             "Player exit Zone"}));
}

TEST_F(TriggerEvents, WalkingThroughAZoneEntersOnceAndLeavesOnce) {
    Zone("Zone", {0, 1, 0});
    auto& player = Player({-5, 0, 0});
    for (int i = 0; i < 100; ++i) {
        player.Move({0.1f, 0, 0});
        Step();
        // After 51 moves the player is at x = 0.1, in the middle of the zone, so no exit may be
        // logged yet.
        if (i == 50) {
            EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player", "Player enter Zone"}));
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player", "Player enter Zone", "Zone exit Player",
                                             "Player exit Zone"}));
}

TEST_F(TriggerEvents, EventsArriveAfterTheStepNotDuringTheMove) {
    Zone("Zone", {0, 1, 0});
    auto& player = Player({-5, 0, 0});
    Step();
    player.transform().SetPosition({0, 0, 0}); // teleport into the zone
    // The overlap already exists, but it is not reported until the next step.
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerEvents, DisablingTheZoneEndsSilentlyAndEnablingAgainEntersAgain) {
    auto& zone = Zone("Zone", {0, 1, 0});
    Player({0, 0, 0});
    Step();
    ASSERT_EQ(log.size(), 2u);
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    // The pair must be forgotten here, or enabling the zone again would count as the same stay and
    // log nothing.
    Step();
    Step();
    EXPECT_EQ(log.size(), 2u) << "no leave for a disabled collider";
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    // The re-enabled zone is now the younger collider, so the player hears first.
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player", "Player enter Zone", "Player enter Zone",
                                             "Zone enter Player"}));
}

TEST_F(TriggerEvents, DeactivatingAnObjectEndsSilentlyAndReactivatingEntersAgain) {
    Zone("Zone", {0, 1, 0});
    auto& player = Player({0, 0, 0});
    Step();
    player.gameObject().SetActive(false);
    Step();
    EXPECT_EQ(log.size(), 2u);
    player.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(log.size(), 4u);
    // Here the player went away and came back, which leaves the zone the older collider, so it
    // hears first as before.
    EXPECT_EQ(log[2], "Zone enter Player");
}

TEST_F(TriggerEvents, NeedsABodyOnOneSide) {
    Zone("A", {0, 0, 0});
    Zone("B", {0.5f, 0, 0}); // two static triggers overlapping: nothing
    auto& mover = world.scene().CreateObject("Mover");
    mover.transform().SetPosition({10, 0, 0});
    mover.AddComponent<SphereCollider>();
    mover.AddComponent<Recorder>().log = &log;
    Step();
    EXPECT_TRUE(log.empty());
    mover.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(log.empty()) << "a plain collider is static";
    // Nothing moves at this point: gaining a body is enough to start events for the overlaps that
    // already exist.
    mover.AddComponent<KinematicBody>();
    Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"A enter Mover", "Mover enter A", "B enter Mover", "Mover enter B"}));
}

TEST_F(TriggerEvents, SolidContactsRaiseCollisionEvents) {
    auto& wall = world.scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size = Vec3(1, 4, 4);
    wall.AddComponent<Recorder>().log = &log;
    auto& player = Player({-3, -1, 0});
    Step();
    // Four units of walking would end beyond the wall, so the player keeps pushing against it for
    // many steps, and still one hit per side is logged.
    for (int i = 0; i < 40; ++i) {
        player.Move({0.1f, 0, 0});
        Step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Wall hit Player", "Player hit Wall"}));
    // One unit back ends the contact, and both sides hear of it.
    player.Move({-1, 0, 0});
    Step();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], "Player unhit Wall");
}

TEST_F(TriggerEvents, AThrowingCallbackEndsOnlyItself) {
    auto& zone = Zone("Zone", {0, 1, 0});
    // Added after the recorder on the same zone. Its exception must not keep the player, whose
    // turn comes later, from being told.
    zone.AddComponent<Thrower>();
    Player({0, 0, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player", "Player enter Zone"}));
}

TEST_F(TriggerEvents, DestroyingInsideACallbackIsSafe) {
    struct Destroyer : Component {
        void OnTriggerEnter(Collider& other) override {
            // Removes the player while its own enter event is still due. The zone's recorder,
            // added earlier, has already written its line; the player's is dropped with its
            // object.
            other.gameObject().scene()->DestroyImmediate(other.gameObject());
        }
    };
    auto& zone = Zone("Zone", {0, 1, 0});
    zone.AddComponent<Destroyer>();
    Player({0, 0, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Player"}));
    // The zone's box is what remains; the player's collider has to be gone from the collision
    // world as well.
    EXPECT_EQ(world.GetService<PhysicsWorld>().colliderCount(), 1u);
}

} // namespace
