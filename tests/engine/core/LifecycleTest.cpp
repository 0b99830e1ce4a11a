// Callback order, activation and destruction of scene objects.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One log for the whole file, so calls from different components can be compared in order. It
// outlives each test and has to be cleared between them.
std::vector<std::string> calls;

struct Recorder : engine::Component {
    // Awake and OnEnable run inside AddComponent on an active object, so they are logged under
    // this default unless the label is set before the object is activated.
    std::string label = "r";
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

struct Late : Recorder {
    // Larger values run later. A plain Recorder sets no order and falls between -10 and 500.
    static constexpr int ExecutionOrder = 500;
};

struct Early : Recorder {
    static constexpr int ExecutionOrder = -10;
};

struct OnlyStart : engine::Component {
    int starts = 0;
    void Start() override { ++starts; }
};

struct Thrower : engine::Component {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the number shows how often the callback was entered.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    engine::World world;
    engine::Scene& scene = world.scene();
};

TEST_F(LifecycleTest, FirstFrameRunsStartsByExecutionOrderThenThePasses) {
    // Created in the reverse of the expected order, so creation order alone cannot make the test
    // pass.
    auto& a = scene.CreateObject("a").AddComponent<Late>();
    a.label = "late";
    auto& b = scene.CreateObject("b").AddComponent<Recorder>();
    b.label = "mid";
    auto& c = scene.CreateObject("c").AddComponent<Early>();
    c.label = "early";
    calls.clear(); // Awake ran with the default labels

    // 0.02 s is exactly one physics step, so FixedUpdate appears once for each component.
    world.Tick(0.02f);
    // One pass finishes for all three components before the next begins.
    const std::vector<std::string> expected = {"early.Start",       "mid.Start",       "late.Start",
                                               "early.FixedUpdate", "mid.FixedUpdate", "late.FixedUpdate",
                                               "early.Update",      "mid.Update",      "late.Update",
                                               "early.LateUpdate",  "mid.LateUpdate",  "late.LateUpdate"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, PhysicsStepsFollowAccumulatedScaledTime) {
    struct Counter : engine::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& counter = scene.CreateObject("c").AddComponent<Counter>();
    struct Case {
        float dt;
        int frames;
        int steps;
    };
    // With steps of 0.02 s, six frames of 1/60 add up to 0.1 s and give 5 steps. Two frames of
    // 0.05 give 2 steps with 0.01 left over, then 3 from 0.06. Four frames of 0.01 give 2.
    for (const Case& k : {Case{1.0f / 60, 6, 5}, Case{0.05f, 2, 5}, Case{0.01f, 4, 2}}) {
        counter.steps = 0;
        // Time left over from the case before would otherwise add to this one and could give an
        // extra step.
        world.time().accumulator = 0;
        for (int i = 0; i < k.frames; ++i) {
            world.Tick(k.dt);
        }
        EXPECT_EQ(counter.steps, k.steps) << "dt " << k.dt;
    }
    counter.steps = 0;
    world.time().accumulator = 0;
    // At scale 0 the 0.1 s tick adds nothing, where at scale 1 it would give 5 steps. The scale is
    // set through a static call and put back at the end.
    engine::Time::SetTimeScale(0);
    world.Tick(0.1f);
    EXPECT_EQ(counter.steps, 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallbacksUntilActivated) {
    auto& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    auto& child = scene.CreateObject("child", &parent.transform());
    // The child is active itself but its parent is not, so even Awake is held back.
    child.AddComponent<Recorder>();
    EXPECT_FALSE(child.activeInHierarchy());
    world.Tick(0.02f);
    EXPECT_TRUE(calls.empty());

    parent.SetActive(true);
    // Awake and OnEnable run inside SetActive, while Start waits for the next tick.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    calls.clear();
    // Half a physics step, and the earlier 0.02 s left nothing over, so no FixedUpdate is
    // expected.
    world.Tick(0.01f);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));

    calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsFramesButStartsOnce) {
    auto& o = scene.CreateObject("o");
    auto& s = o.AddComponent<OnlyStart>();
    s.SetEnabled(false);
    world.Tick(0.01f);
    EXPECT_EQ(s.starts, 0);
    s.SetEnabled(true);
    // Two frames after enabling, to show that the second does not start the component again.
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(s.starts, 1);
}

// A recorder woken and then switched off before its first frame.
template <class T> engine::GameObject& Sleeper(engine::Scene& scene, const char* name) {
    auto& o = scene.CreateObject(name);
    // The object is still active here, so Awake has run by the time it is switched off; only Start
    // is outstanding.
    o.AddComponent<T>().label = name;
    o.SetActive(false);
    return o;
}

// Only what can start waits for the first-frame pass; switching components on
// and off around it must not change which frame each one starts in.
TEST_F(LifecycleTest, FirstFramesComeInTheSameFrameHoweverComponentsAreSwitched) {
    // Sets no execution order, so its Start falls after Early and before Late. Each case below has
    // to fill onStart, because calling an empty std::function throws.
    struct Hook : engine::Component {
        std::function<void()> onStart;
        void Start() override {
            calls.push_back("hook.Start");
            onStart();
        }
    };
    struct Case {
        const char* name;
        std::function<void(engine::Scene&, Hook&)> arrange;
        std::vector<std::string> first, second; // the first frames run in frames 1 and 2
    };
    const std::vector<Case> cases = {
        {"switched on by an earlier one's first frame: the same pass",
         [](engine::Scene& scene, Hook& hook) {
             // Late sorts after the hook, so the running pass has yet to reach it and can still
             // start it.
             auto& late = Sleeper<Late>(scene, "late");
             // Capturing a reference by reference refers to the object itself, so the callback
             // stays valid after arrange has returned.
             hook.onStart = [&late] { late.SetActive(true); };
         },
         {"hook.Start", "late.Start"},
         {}},
        {"switched on by a later one's first frame: the next pass",
         [](engine::Scene& scene, Hook& hook) {
             // Early sorts before the hook, so its turn has passed when it is switched on, and it
             // has to wait for frame 2.
             auto& early = Sleeper<Early>(scene, "early");
             hook.onStart = [&early] { early.SetActive(true); };
         },
         {"hook.Start"},
         {"early.Start"}},
        {"made during the pass, switched off and on: the next pass",
         [](engine::Scene& scene, Hook& hook) {
             // The new component would sort after the hook, but it did not exist when the pass
             // began, so it waits all the same.
             hook.onStart = [&scene] {
                 auto& made = scene.CreateObject("made");
                 made.AddComponent<Late>().label = "made";
                 made.SetActive(false);
                 made.SetActive(true);
             };
         },
         {"hook.Start"},
         {"made.Start"}},
        {"off and on again between frames, disabled and enabled: once, in order",
         [](engine::Scene& scene, Hook& hook) {
             // Late is switched on before mid is even created, yet mid starts first, because order
             // 500 comes after the default.
             auto& late = Sleeper<Late>(scene, "late");
             late.SetActive(true);
             auto& mid = scene.CreateObject("mid").AddComponent<Recorder>();
             mid.label = "mid";
             mid.SetEnabled(false);
             mid.SetEnabled(true);
             hook.onStart = [] {};
         },
         {"hook.Start", "mid.Start", "late.Start"},
         {}},
        {"disabled by an earlier one's first frame: not yet",
         [](engine::Scene& scene, Hook& hook) {
             // Enabled when the frame begins and disabled before its turn. It stays disabled, so
             // the second frame starts nothing either.
             auto& late = scene.CreateObject("late").AddComponent<Late>();
             late.label = "late";
             hook.onStart = [&late] { late.SetEnabled(false); };
         },
         {"hook.Start"},
         {}},
    };
    const auto startsOf = [](const std::vector<std::string>& all) {
        std::vector<std::string> out;
        for (const std::string& call : all) {
            if (call.ends_with(".Start")) {
                out.push_back(call);
            }
        }
        return out;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case gets its own world, so components from earlier cases cannot add starts to the
        // log.
        engine::World caseWorld;
        Hook& hook = caseWorld.scene().CreateObject("hook").AddComponent<Hook>();
        k.arrange(caseWorld.scene(), hook);
        calls.clear();
        caseWorld.Tick(0.01f);
        EXPECT_EQ(startsOf(calls), k.first);
        calls.clear();
        caseWorld.Tick(0.01f);
        // Also proves that what started in frame 1 does not start again.
        EXPECT_EQ(startsOf(calls), k.second);
    }
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndHandlesAnswerGone) {
    auto& o = scene.CreateObject("doomed");
    scene.CreateObject("child", &o.transform()).AddComponent<Recorder>().label = "child";
    engine::Ref<engine::GameObject> handle(o);
    calls.clear();
    // Only marks the object: the handle still answers until the tick has run its frame.
    scene.Destroy(o);
    EXPECT_TRUE(handle);
    world.Tick(0.01f);
    EXPECT_FALSE(handle);
    // The component sits on a child, so destroying the parent must take the children along and
    // still call OnDestroy on them.
    EXPECT_EQ(calls.back(), "child.OnDestroy");
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAnotherObjectDuringUpdateIsSafe) {
    struct Killer : engine::Component {
        engine::Ref<engine::GameObject> victim;
        void Update() override {
            // Empty from the second frame on, when the victim is already gone.
            if (auto* v = victim.Get()) {
                v->scene()->DestroyImmediate(*v);
            }
        }
    };
    auto& k = scene.CreateObject("killer").AddComponent<Killer>();
    auto& victim = scene.CreateObject("victim");
    victim.AddComponent<Recorder>().label = "victim";
    k.victim = victim;
    calls.clear();
    // The killer was created first and updates first, so the victim is removed in the middle of
    // the pass, before its own turn. The second tick shows that nothing of it is left to call.
    world.Tick(0.01f);
    world.Tick(0.01f);
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "victim.Update"), 0);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndEndsOnlyItself) {
    // Must be alive before the ticks to catch what they log.
    engine::LogCapture capture;
    auto& t = scene.CreateObject("t").AddComponent<Thrower>();
    auto& r = scene.CreateObject("r").AddComponent<Recorder>();
    r.label = "after";
    calls.clear();
    world.Tick(0.01f);
    world.Tick(0.01f);
    // The throw ends that one call, not the component: it is updated again in the next frame.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "after.Update"), 2);
    // Two frames with one throw each make two errors.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(LifecycleTest, FindsComponentsInHierarchyOrderWithAndWithoutInactive) {
    auto& first = scene.CreateObject("first");
    auto& inner = scene.CreateObject("inner", &first.transform());
    auto& second = scene.CreateObject("second");
    // Components are added in the order second, inner, first, so a result in order of adding would
    // fail the checks below.
    second.AddComponent<Recorder>().label = "second";
    inner.AddComponent<Late>().label = "inner"; // subclass counts
    first.AddComponent<Recorder>().label = "first";
    inner.SetActive(false);

    auto labels = [](const std::vector<Recorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found) {
            out.push_back(r->label);
        }
        return out;
    };
    EXPECT_EQ(labels(scene.FindObjectsOfType<Recorder>()), (std::vector<std::string>{"first", "second"}));
    // Depth first: inner is a child of first and so comes before second.
    EXPECT_EQ(labels(scene.FindObjectsOfType<Recorder>(true)),
              (std::vector<std::string>{"first", "inner", "second"}));
    // The only Late sits on the inactive object, so it is found only when inactive ones are asked
    // for.
    EXPECT_EQ(scene.FindObjectOfType<Late>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Late>(true), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementWhenAsked) {
    auto& p = scene.CreateObject("p");
    p.transform().SetPosition({10, 0, 0});
    // This yaw turns the parent's +z to world +x and its +x to world -z. The child is 5 along
    // world +z from the parent, which is -5 on the parent's x axis.
    p.transform().SetEulerAngles({0, 90, 0});
    auto& c = scene.CreateObject("c");
    c.transform().SetPosition({10, 0, 5});
    c.transform().SetParent(&p.transform(), true);
    EXPECT_TRUE(engine::math::Approximately(c.transform().position(), {10, 0, 5}));
    EXPECT_TRUE(engine::math::Approximately(c.transform().localPosition(), {-5, 0, 0}));
    // Without keeping the world placement the local values stay as they are, so the local (-5, 0,
    // 0) becomes the world position.
    c.transform().SetParent(nullptr, false);
    EXPECT_TRUE(engine::math::Approximately(c.transform().position(), {-5, 0, 0}));
    // Forward of a 90 degree yaw is +x.
    EXPECT_TRUE(engine::math::Approximately(p.transform().forward(), {1, 0, 0}));
}

} // namespace
