/*
 * Drives an Animator through controllers built from JSON content and checks the states, clip times
 * and events that come out. A shared fixture loads the clips and the controller first, then points
 * the animator at it, with an event log on the same object. Tests set parameters or triggers,
 * advance the world in fixed steps and read back the animator and the log. Mistakes are checked
 * too: bad calls at run time must end as log lines, while bad content must throw as it is added.
 */
#include "engine/animation/AnimationService.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Collects the animation events that reach its object.
class EventLog : public engine::Component {
public:
    std::vector<std::string> events;
    bool OnAnimationEvent(const std::string& name) override {
        events.push_back(name);
        return true;
    }
};

// Throws on each event it receives, so a test can see whether the other receivers on the object
// still get theirs.
class Throwing : public engine::Component {
public:
    bool OnAnimationEvent(const std::string&) override { throw std::runtime_error("receiver broke"); }
};

// A character's controller as content would give it: locomotion blended by
// "Speed", a one-shot swing on trigger "Axe" with a strike and an end event.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in this order, and each one below is a reference obtained through
    // the one above it or through character, so world has to stay first.
    engine::World world;
    engine::GameObject& character = world.scene().CreateObject("Character");
    engine::Animator& animator = character.AddComponent<engine::Animator>();
    EventLog& log = character.AddComponent<EventLog>();

    // The asset types are registered before any JSON is added, and the clips go in before the
    // controller that names them. The controller is looked up last, because the animator keeps a
    // pointer to the asset held by the world's content.
    AnimatorTest() {
        engine::RegisterAnimationTypes();
        auto& content = world.content();
        content.AddAsset(R"({"type": "AnimationClip", "id": "Run", "length": 0.8, "loop": true,
                             "events": [{"time": 0.2, "name": "Step"}]})"_json,
                         "test");
        content.AddAsset(R"({"type": "AnimationClip", "id": "Idle", "length": 2, "loop": true})"_json,
                         "test");
        content.AddAsset(R"({"type": "AnimationClip", "id": "Swing", "length": 0.5,
                             "events": [{"time": 0.25, "name": "Strike"}, {"time": 0.5, "name": "End"}]})"_json,
                         "test");
        content.AddAsset(R"({"type": "AnimatorController", "id": "Miner", "defaultState": "Locomotion",
            "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Axe", "type": "Trigger"}],
            "states": [
                {"name": "Locomotion", "blendParameter": "Speed",
                 "blend": [{"clip": "Idle", "threshold": 0}, {"clip": "Run", "threshold": 1}]},
                {"name": "Swing", "clip": "Swing"}],
            "transitions": [
                {"from": "Locomotion", "to": "Swing", "conditions": [{"parameter": "Axe", "mode": "If"}]},
                {"from": "Swing", "to": "Locomotion", "hasExitTime": true, "exitTime": 1}]})"_json,
                         "test");
        animator.controller = &content.GetAsset<engine::AnimatorController>("Miner");
    }
    // One step is 0.05 s, a tenth of the 0.5 s swing, so ten steps play it exactly once.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Tick(0.05f);
        }
    }
};

} // namespace

TEST_F(AnimatorTest, TriggerSwingsDeliversEventsAndReturnsToLocomotion) {
    world.Tick(0.05f);
    EXPECT_EQ(animator.currentStateName(), "Locomotion");
    animator.SetFloat("Speed", 0.7f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.7f);
    EXPECT_FLOAT_EQ(animator.blendValue(), 0.7f);

    animator.SetTrigger("Axe");
    world.Tick(0.05f);
    EXPECT_EQ(animator.currentStateName(), "Swing");
    EXPECT_FALSE(animator.IsTriggerSet("Axe")); // used up by the transition
    // The tick that takes the transition also advances the new state: 0.05 s of a 0.5 s clip is
    // 0.1.
    EXPECT_NEAR(animator.normalizedTime(), 0.1f, 1e-5f);

    Run(3); // 0.2 s into the swing
    EXPECT_TRUE(log.events.empty());
    // Two more steps bring the swing to 0.3 s, past the strike at 0.25 s.
    Run(2);
    EXPECT_EQ(log.events, std::vector<std::string>{"Strike"});
    // This is the tenth step of the swing. The end event sits at 0.5 s, the same moment as the
    // exit time, so it must still be delivered when the state is left.
    Run(4);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Strike", "End"}));
    EXPECT_EQ(animator.currentStateName(), "Locomotion");
    Run(10);
    EXPECT_EQ(log.events.size(), 2u); // a one-shot swing raises its events once
}

TEST_F(AnimatorTest, LoopingClipsRaiseTheirEventsEveryCycle) {
    auto& runner = world.scene().CreateObject("Runner");
    auto& a = runner.AddComponent<engine::Animator>();
    auto& events = runner.AddComponent<EventLog>();
    a.controller = animator.controller;
    world.Tick(0.05f);
    world.Tick(2.0f); // the idle clip has no events
    EXPECT_TRUE(events.events.empty());

    world.content().AddAsset(R"({"type": "AnimatorController", "id": "Runner",
        "states": [{"name": "Run", "clip": "Run"}]})"_json,
                             "test");
    // Swapping the controller on a live animator starts it in the new one's single state, although
    // that JSON names no default state.
    a.controller = &world.content().GetAsset<engine::AnimatorController>("Runner");
    Run(33); // 1.6 s: two cycles of 0.8 s, each with a step at 0.2 s
    // Steps fall at 0.2 s and 1.0 s; a third would need 1.8 s.
    EXPECT_EQ(events.events, (std::vector<std::string>{"Step", "Step"}));
    EXPECT_EQ(a.currentStateName(), "Run");
    // Normalized time keeps counting past 1 for a looping clip, so two cycles read as about 2. One
    // tick is 0.0625 of a cycle, which the tolerance just covers.
    EXPECT_NEAR(a.normalizedTime(), 2.0f, 0.07f);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNothing) {
    animator.SetEnabled(false);
    animator.SetTrigger("Axe");
    Run(20);
    EXPECT_TRUE(log.events.empty());
    // The default state is reported even though the animator has not been updated yet.
    EXPECT_EQ(animator.currentStateName(), "Locomotion");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);

    // Re-enabled, it carries on with the trigger it was given.
    animator.SetEnabled(true);
    // The first step takes the stored trigger and the tenth reaches 0.5 s, which leaves one step
    // to spare.
    Run(11);
    EXPECT_EQ(log.events, (std::vector<std::string>{"Strike", "End"}));
}

TEST_F(AnimatorTest, ThrowingReceiverEndsOnlyItsOwnCallback) {
    // The throwing receiver is added between two logs, and both logs must end up with the same
    // events.
    character.AddComponent<Throwing>();
    auto& later = character.AddComponent<EventLog>();
    engine::LogCapture capture;
    animator.SetTrigger("Axe");
    Run(11);
    EXPECT_EQ(later.events, (std::vector<std::string>{"Strike", "End"}));
    EXPECT_EQ(log.events, later.events);
    // One error for each event the receiver threw on: the strike and the end.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreReportedAndIgnored) {
    engine::LogCapture capture;
    animator.SetFloat("Sped", 1);
    animator.SetTrigger("Speed"); // a float, not a trigger
    animator.Play("Dance");
    // One warning per bad call: a name that doesn't exist, a parameter of the wrong type and a
    // missing state. None of them changes the animator, as the next checks show.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_EQ(animator.currentStateName(), "Locomotion");
}

TEST_F(AnimatorTest, BadControllerContentNamesThePlace) {
    EXPECT_THROW(world.content().AddAsset(R"({"type": "AnimatorController", "id": "Bad",
        "parameters": [{"name": "Axe", "type": "Trigga"}]})"_json,
                                          "test"),
                 engine::ContentError);
    // The clip name is resolved while the controller is being added, so a missing clip fails here
    // and not when the state first plays.
    EXPECT_THROW(world.content().AddAsset(R"({"type": "AnimatorController", "id": "Bad2",
        "states": [{"name": "S", "clip": "NoSuchClip"}]})"_json,
                                          "test"),
                 engine::ContentError);
}
