#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Declared first because the members below are initialised from it, in order.
    World world;
    TweenService& tweens = world.GetService<TweenService>();
    GameObject& object = world.scene().CreateObject("Target");
    Transform& t = object.transform();

    void Run(float seconds, float dt = 0.1f) {
        // Adding 0.1 repeatedly does not give exact sums, so the small margin prevents an extra
        // tick at the end. Run(0.5f) makes five ticks.
        for (float done = 0; done < seconds - 1e-4f; done += dt) {
            world.Tick(dt);
        }
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOutAndEndIsExact) {
    tweens.Move(t, {2, 0, 0}, 1);
    Run(0.5f);
    EXPECT_NEAR(t.position().x, 1.5f, 1e-4f); // 1 - (1 - 0.5)^2 = 0.75 of the way
    Run(0.5f);
    // Compared exactly: the end value itself must be written, not a result that is merely close to
    // it.
    EXPECT_EQ(t.position(), Vec3(2, 0, 0));
    EXPECT_FALSE(tweens.IsTweening(t));
}

TEST_F(TweenTest, StartValueIsReadAfterTheDelay) {
    tweens.MoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Run(0.3f);
    t.SetPosition({4, 0, 0}); // moved by someone else while the tween waits
    Run(0.2f);
    EXPECT_FLOAT_EQ(t.position().x, 4);
    Run(0.5f);
    // Half the way from 4 to 10 is 7. Had the start been read when the tween was made, x would be
    // 5.
    EXPECT_NEAR(t.position().x, 7, 1e-4f);
}

TEST_F(TweenTest, PunchesEndExactlyAtTheirStart) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        Tween (*start)(TweenService&, Transform&);
    };
    const Case cases[] = {
        {"scale",
         [](TweenService& s, Transform& x) {
             return s.PunchScale(x, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 1);
         }},
        {"position",
         [](TweenService& s, Transform& x) {
             return s.PunchPosition(x, {0, 1, 0}, 0.35f, 10, 0.3f);
         }},
        {"rotation",
         [](TweenService& s, Transform& x) {
             return s.PunchRotation(x, {0, 45, 0}, 0.5f, 4, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same uneven values, so a punch that ended at zero or at unit
        // scale would be noticed.
        t.SetLocalPosition({1.25f, 2.5f, -3});
        t.SetLocalScale({0.7f, 0.7f, 0.7f});
        t.SetLocalEulerAngles({0, 30, 0});
        const Vec3 pos = t.localPosition(), scale = t.localScale();
        const Quat rot = t.localRotation();
        c.start(tweens, t);
        bool moved = false;
        // 40 ticks of 1/60 s are about 0.67 s, longer than the longest punch of 0.5 s.
        for (int i = 0; i < 40; ++i) {
            world.Tick(1.0f / 60);
            // Without this a punch that did nothing would pass the comparisons with the start.
            moved = moved || t.localPosition() != pos || t.localScale() != scale || t.localRotation() != rot;
        }
        EXPECT_TRUE(moved);
        EXPECT_EQ(t.localPosition(), pos);
        EXPECT_EQ(t.localScale(), scale);
        // The rotation is compared by angle with a small tolerance, while position and scale must
        // match exactly.
        EXPECT_LT(math::Angle(t.localRotation(), rot), 1e-3f);
    }
}

TEST_F(TweenTest, ShakeIsSeededAndEndsWhereItStarted) {
    // Builds a new world for each run, so the seed is the only thing that can differ between two
    // trails.
    auto shakeTrail = [](uint64_t seed) {
        WorldOptions options;
        options.seed = seed;
        World w(options);
        Transform& x = w.scene().CreateObject().transform();
        x.SetPosition({1, 2, 3});
        w.GetService<TweenService>().ShakePosition(x, 0.5f, {1, 0.5f, 1}, 10, 90, true);
        std::vector<Vec3> trail;
        for (int i = 0; i < 40; ++i) {
            w.Tick(1.0f / 60);
            trail.push_back(x.position());
        }
        return trail;
    };
    const auto a = shakeTrail(7), b = shakeTrail(7);
    // Exact equality holds because both runs take the same steps with the same random numbers.
    // Entry 10 lies within the 0.5 s shake, and the last entry lies after it.
    EXPECT_EQ(a, b);
    EXPECT_NE(a[10], Vec3(1, 2, 3));
    EXPECT_EQ(a.back(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheEndPoint) {
    t.SetPosition({0, 0, 0});
    tweens.Jump(t, {4, 0, 0}, 3.3f, 1, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Halfway along, x is 2 of 4 and the arc is at its full height of 3.3; the landing point is
    // hit exactly.
    ExpectNear(t.position(), {2, 3.3f, 0});
    Run(0.5f);
    EXPECT_EQ(t.position(), Vec3(4, 0, 0));
}

TEST_F(TweenTest, RotationTakesTheShortestPath) {
    t.SetEulerAngles({0, 350, 0});
    tweens.Rotate(t, Vec3{0, 10, 0}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // From 350 to 10 degrees the short way is 20 degrees through 0, so the middle is 0. The long
    // way would pass 180.
    EXPECT_LT(math::Angle(t.rotation(), math::Euler({0, 0, 0})), 1e-2f);
    Run(0.5f);
    EXPECT_LT(math::Angle(t.rotation(), math::Euler({0, 10, 0})), 1e-2f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    t.SetLocalPosition({1, 1, 1});
    tweens.LocalMove(t, {0, 2, 0}, 0.2f).SetRelative();
    Run(0.2f);
    // The end is the start plus the offset: y goes from 1 to 1 + 2 = 3, and x and z stay at 1.
    EXPECT_EQ(t.localPosition(), Vec3(1, 3, 1));
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnceAndCompletes) {
    int completed = 0;
    tweens.Scale(t, 0, 0).OnComplete([&] { ++completed; });
    world.Tick(0.1f);
    EXPECT_EQ(t.localScale(), Vec3(0));
    EXPECT_EQ(completed, 1);

    // An instant set then a fade from it, made in the same frame.
    float alpha = 0.2f;
    auto get = [&] { return alpha; };
    auto set = [&](float v) { alpha = v; };
    // The instant tween is made first and so steps first; the fade then reads 1 as its start.
    // After 0.5 s of 2 s it is at 0.75, where a start read at creation, 0.2, would give 0.15.
    tweens.To(get, set, 1, 0);
    tweens.To(get, set, 0, 2).SetEase(Ease::Linear);
    world.Tick(0.5f);
    EXPECT_NEAR(alpha, 0.75f, 1e-4f);
}

TEST_F(TweenTest, IsTweeningDuringDelayAndUntilTheEnd) {
    tweens.Scale(t, 2, 0.2f).SetDelay(0.5f);
    EXPECT_TRUE(tweens.IsTweening(t));
    Run(0.4f);
    EXPECT_TRUE(tweens.IsTweening(t));
    // The delay is still running at 0.4 s: the tween counts as active but has not written
    // anything.
    EXPECT_EQ(t.localScale(), Vec3(1));
    Run(0.3f);
    EXPECT_FALSE(tweens.IsTweening(t));
    EXPECT_EQ(t.localScale(), Vec3(2));
    EXPECT_FALSE(tweens.IsTweening(object)); // the object and its transform are different targets
}

TEST_F(TweenTest, KillWithoutCompletingNeverFiresCallbacks) {
    std::vector<std::string> fired;
    tweens.MoveX(t, 5, 1).OnComplete([&] { fired.push_back("move"); });
    tweens.Sequence()
        .Append(tweens.Scale(t, 3, 1))
        .AppendCallback([&] { fired.push_back("step"); })
        .OnComplete([&] { fired.push_back("sequence"); });
    tweens.Scale(t, 9, 1).SetDelay(2).OnComplete([&] { fired.push_back("delayed"); });
    Run(0.5f);
    const Vec3 where = t.position();
    // The sequence counts as one tween and is found through the target of its part, so with the
    // move and the delayed scale the result is 3.
    EXPECT_EQ(tweens.Kill(t), 3);
    Run(3);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(t.position(), where);
    EXPECT_FALSE(tweens.IsTweening(t));
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndAndFires) {
    std::vector<std::string> fired;
    tweens.MoveX(t, 5, 1).OnComplete([&] { fired.push_back("move"); });
    tweens.Sequence()
        .Append(tweens.Scale(t, 3, 1))
        .AppendCallback([&] { fired.push_back("step"); })
        .Append(tweens.LocalMoveZ(t, 2, 1))
        .OnComplete([&] { fired.push_back("sequence"); });
    tweens.MoveY(t, 7, 1).SetDelay(2).OnComplete([&] { fired.push_back("delayed"); });
    Run(0.3f);
    // Completing also applies to a tween still in its delay and to sequence parts not yet reached.
    EXPECT_EQ(tweens.Kill(t, true), 3);
    // The tweens finish in the order they were made, and the sequence runs its inner callback
    // before its own completion.
    EXPECT_EQ(fired, (std::vector<std::string>{"move", "step", "sequence", "delayed"}));
    EXPECT_EQ(t.position(), Vec3(5, 7, 2));
    EXPECT_EQ(t.localScale(), Vec3(3));
    Run(1);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertCallbacksAndIntervals) {
    GameObject& other = world.scene().CreateObject("Other");
    std::vector<std::string> log;
    auto mark = [&](std::string what) {
        // The label is copied into the returned lambda because the parameter is gone when mark
        // returns. The frame number is read when the callback fires.
        return [&log, what, this] { log.push_back(what + "@" + std::to_string(world.time().frameCount)); };
    };
    // Timeline of the parts: MoveX 0 to 0.2, the joined scale 0 to 0.4, "a" at 0.4, the interval
    // up to 0.6, then "b"; MoveY is placed at 0.1 to 0.2. The prepended interval shifts all of
    // this by 0.1, and the delay adds 0.1 more. "a" thus fires at 0.6 s, which is frame 6.
    tweens.Sequence()
        .Append(tweens.MoveX(t, 1, 0.2f).SetEase(Ease::Linear).OnComplete(mark("move")))
        .Join(tweens.Scale(other.transform(), 2, 0.4f).SetEase(Ease::Linear))
        .AppendCallback(mark("a"))
        .AppendInterval(0.2f)
        .AppendCallback(mark("b"))
        .Insert(0.1f, tweens.MoveY(t, 1, 0.1f).SetEase(Ease::Linear))
        .PrependInterval(0.1f)
        .SetDelay(0.1f)
        .OnComplete(mark("done"));
    // Frame 1 and 2: delay and prepended interval.
    Run(0.2f);
    EXPECT_EQ(t.position(), Vec3(0));
    Run(0.1f); // 0.1 into the parts
    EXPECT_NEAR(t.position().x, 0.5f, 1e-4f);
    // 0.1 s of the 0.4 s scale is a quarter of the way from 1 to 2.
    EXPECT_NEAR(other.transform().localScale().x, 1.25f, 1e-4f);
    Run(0.1f);
    EXPECT_NEAR(t.position().y, 1, 1e-4f);
    Run(0.5f);
    // Joined scale ends at 0.4, so the callback after it fires then; the
    // interval puts "b" 0.2 later, at the very end.
    EXPECT_EQ(log, (std::vector<std::string>{"move@4", "a@6", "b@8", "done@8"}));
    EXPECT_EQ(other.transform().localScale(), Vec3(2));
}

TEST_F(TweenTest, SequencePartReadsItsStartWhenReached) {
    tweens.Sequence()
        .Append(tweens.Scale(t, 1.2f, 0.1f).SetEase(Ease::Linear))
        .Append(tweens.Scale(t, 0, 0.1f).SetEase(Ease::Linear));
    Run(0.1f);
    EXPECT_NEAR(t.localScale().x, 1.2f, 1e-5f);
    world.Tick(0.05f);
    // The second part starts from the 1.2 left by the first, so halfway to 0 is 0.6. A start read
    // at creation would give 0.5.
    EXPECT_NEAR(t.localScale().x, 0.6f, 1e-4f);
    world.Tick(0.05f);
    EXPECT_EQ(t.localScale(), Vec3(0));
}

TEST_F(TweenTest, YoyoLoopGoesBackAndForthForever) {
    int completed = 0;
    tweens.MoveY(t, 0.5f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    // The tween covers 0.5 in 0.5 s, one unit per second, and turns round at each end. At 0.6 s it
    // has reached 0.5 and come back to 0.4, and at 1 s it is at 0 again.
    const float expected[] = {0.2f, 0.4f, 0.4f, 0.2f, 0.0f, 0.2f, 0.4f, 0.4f};
    for (int i = 0; i < 8; ++i) {
        world.Tick(0.1f);
        world.Tick(0.1f);
        EXPECT_NEAR(t.position().y, expected[i], 1e-4f) << "after " << (i + 1) * 0.2f << " s";
    }
    // An endless loop has no completion, so its callback does not fire however long it runs.
    Run(100);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tweens.IsTweening(t));
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeIsStopped) {
    GameObject& other = world.scene().CreateObject("Other");
    // The scale is set on the class and not on this world, so the test puts it back to 1 at the
    // end.
    Time::SetTimeScale(0);
    tweens.Scale(t, 2, 0.3f).SetUpdate(true);
    tweens.Scale(other.transform(), 2, 0.3f);
    Run(0.3f);
    EXPECT_EQ(t.localScale(), Vec3(2));
    EXPECT_EQ(other.transform().localScale(), Vec3(1));
    // A scaled tween is paused by a time scale of 0, not ended.
    EXPECT_TRUE(tweens.IsTweening(other.transform()));
    Time::SetTimeScale(1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
    int fired = 0;
    GameObject& piece = world.scene().CreateObject("Piece");
    tweens.Move(piece.transform(), {1, 1, 1}, 1).OnComplete([&] { ++fired; });
    tweens.Sequence()
        .Append(tweens.Scale(t, 2, 1))
        .Join(tweens.Scale(piece.transform(), 2, 1))
        .OnComplete([&] { ++fired; });
    float value = 0;
    GameObject& owner = world.scene().CreateObject("Owner");
    // This tween works through two functions and has no target of its own; the last argument ties
    // its life to the owner object.
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 1, owner).OnComplete([&] { ++fired; });
    Run(0.3f);
    // One object is destroyed through Destroy and the other through DestroyImmediate; both must
    // end their tweens without completing them.
    world.scene().Destroy(piece);
    world.scene().DestroyImmediate(owner);
    Run(2);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_LT(value, 1);
}

TEST_F(TweenTest, SequenceCallbackDestroyingItsTargetAtOnceEndsItQuietly) {
    // The parts after the callback must not touch the freed piece.
    for (const bool callbackLast : {false, true}) {
        SCOPED_TRACE(callbackLast ? "callback last" : "callback between parts");
        GameObject& piece = world.scene().CreateObject("Piece");
        int fired = 0;
        // The handle is kept so that parts can be added in separate statements, before the first
        // tick.
        TweenSequence sequence = tweens.Sequence();
        sequence.Append(tweens.MoveX(piece.transform(), 1, 0.1f)).AppendCallback([&] {
            world.scene().DestroyImmediate(piece);
        });
        if (!callbackLast) {
            sequence.Append(tweens.Scale(piece.transform(), 2, 0.1f));
        }
        // Must not fire even when the destroying callback is the last part and nothing remains to
        // be stepped.
        sequence.OnComplete([&] { ++fired; });
        Run(0.3f);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(TweenTest, RewindRestoresStartValuesWithoutCallbacks) {
    int fired = 0;
    t.SetPosition({1, 0, 0});
    tweens.Move(t, {5, 5, 5}, 1).OnComplete([&] { ++fired; });
    tweens.Sequence().Append(tweens.Scale(t, 2, 0.2f)).Append(tweens.Scale(t, 0.5f, 0.2f)).OnComplete([&] {
        ++fired;
    });
    tweens.LocalMoveZ(t, 9, 1).SetDelay(5); // still waiting: nothing to restore
    Run(0.3f);
    EXPECT_EQ(tweens.Rewind(t), 3);
    EXPECT_EQ(t.position(), Vec3(1, 0, 0));
    // At 0.3 s the sequence is in its second part, whose start was 2. Rewinding has to go back
    // past that to the 1 from before the first part.
    EXPECT_EQ(t.localScale(), Vec3(1));
    // Long enough for the 5 s delay to pass and the tween after it to finish, so a rewound tween
    // that still ran would show up here.
    Run(6);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(t.position(), Vec3(1, 0, 0));
}

TEST_F(TweenTest, CompletionCallbackMayRestartTweensOnTheSameTarget) {
    // The guide arrow: when its flight ends it kills its tweens and starts bobbing.
    tweens.Sequence().Append(tweens.MoveY(t, 2, 0.2f)).OnComplete([&] {
        // The sequence is in the middle of completing when it is killed here. The kill must not
        // disturb that step or the tween made on the next line.
        tweens.Kill(t);
        tweens.MoveY(t, 2.5f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    });
    Run(0.3f);
    EXPECT_TRUE(tweens.IsTweening(t));
    EXPECT_GT(t.position().y, 2);
    EXPECT_EQ(tweens.activeCount(), 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndEndsOnlyItself) {
    LogCapture capture;
    int later = 0;
    tweens.Scale(t, 2, 0.1f).OnComplete([] { throw std::runtime_error("no such key"); });
    tweens.MoveX(t, 1, 0.1f).OnComplete([&] { ++later; });
    Run(0.2f);
    // The exception is caught and logged as an error, so it reaches neither the tick nor the other
    // tween that ends in the same frame.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("no such key"));
}

TEST_F(TweenTest, HandleOfAnEndedTweenDoesNothing) {
    Tween handle = tweens.Scale(t, 2, 0.1f);
    Run(0.2f);
    EXPECT_FALSE(handle.IsActive());
    int fired = 0;
    // Each call on a stale handle has no effect and still returns something that can be chained;
    // even a completing kill fires nothing.
    handle.SetDelay(1).OnComplete([&] { ++fired; }).Kill(true);
    EXPECT_EQ(fired, 0);
    Tween made = tweens.Scale(t, 3, 0.1f); // may reuse the slot
    // The old handle must not take the new tween for its own, even if that one sits in the same
    // slot.
    EXPECT_FALSE(handle.IsActive());
    EXPECT_TRUE(made.IsActive());
}

TEST_F(TweenTest, TweensOfEveryKindRunInTheOrderTheyWereMade) {
    // Kept apart by kind, but stepped in creation order: callbacks of one
    // frame fire in that order, and of two tweens on one value the later wins.
    Image& image = object.AddComponent<Image>();
    float value = 0;
    std::vector<std::string> order;
    auto mark = [&order](const char* name) { return [&order, name] { order.push_back(name); }; };
    tweens.Scale(t, 2, 0.2f).OnComplete(mark("scale"));
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1, 0.2f).OnComplete(mark("float"));
    tweens.PunchPosition(t, {0, 1, 0}, 0.2f).OnComplete(mark("punch"));
    tweens.Rotate(t, Vec3{0, 90, 0}, 0.2f).OnComplete(mark("rotate"));
    tweens.Color(image, engine::Color{0, 0, 0, 1}, 0.2f).OnComplete(mark("colour"));
    tweens.Sequence().Append(tweens.MoveZ(t, 1, 0.2f)).OnComplete(mark("sequence"));
    tweens.LocalMoveX(t, 3, 0.2f).OnComplete(mark("move x"));
    Run(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"scale", "float", "punch", "rotate", "colour", "sequence",
                                               "move x"}));

    // The later one starts from the earlier one's first step (0.19 of the
    // way) and its writes come last.
    struct Case {
        const char* name;
        bool axisFirst;
        float x;
    };
    // The first tick is 0.1 of the duration, and the default ease gives 1 - (1 - 0.1)^2 = 0.19.
    const float fromAxis = 9 * 0.19f, fromWhole = 5 * 0.19f;
    // After 0.5 s the ease is at 0.75. With the axis first, x starts from 9 * 0.19 = 1.71 and
    // reaches 1.71 + 3.29 * 0.75 = 4.1775. The other way round it goes from 0.95 towards 9 and
    // reaches 6.9875.
    for (const Case& c : {Case{"axis, then whole", true, fromAxis + (5 - fromAxis) * 0.75f},
                          Case{"whole, then axis", false, fromWhole + (9 - fromWhole) * 0.75f}}) {
        SCOPED_TRACE(c.name);
        t.SetPosition({0, 0, 0});
        if (c.axisFirst) {
            tweens.MoveX(t, 9, 1);
        }
        tweens.Move(t, {5, 5, 5}, 1);
        if (!c.axisFirst) {
            tweens.MoveX(t, 9, 1);
        }
        Run(0.5f);
        EXPECT_NEAR(t.position().x, c.x, 1e-4f);
        // Only the whole move writes y, so it is plainly 0.75 of 5 in both orders.
        EXPECT_NEAR(t.position().y, 3.75f, 1e-4f);
        // Both tweens are only half done and would go on writing into the next case.
        tweens.Kill(t);
    }
}

TEST_F(TweenTest, CallbackMayStartManyTweensAndKillLaterOnesMidFrame) {
    // The arrays being walked grow under the walk; what a callback makes
    // waits for the next frame, and what it kills is not stepped again.
    std::vector<float> values(300, 0.0f);
    int ended = 0;
    float later = 0;
    // Declared before the first tween because that tween's callback kills it through this
    // variable, which is assigned further down.
    Tween laterTween;
    tweens.To([&] { return values[0]; }, [&](float v) { values[0] = v; }, 1, 0.1f).OnComplete([&] {
        for (size_t i = 1; i < values.size(); ++i) {
            float* p = &values[i];
            tweens.To([p] { return *p; }, [p](float v) { *p = v; }, 1, 0.1f).OnComplete([&] { ++ended; });
        }
        laterTween.Kill();
    });
    laterTween =
        tweens.To([&] { return later; }, [&](float v) { later = v; }, 1, 0.2f).OnComplete([&] { ++ended; });
    world.Tick(0.1f);
    EXPECT_EQ(values[0], 1);
    // The 299 new tweens exist by now but were not stepped in the frame that made them.
    EXPECT_EQ(values[1], 0);
    // The killed tween was made after the first one, so it was still waiting for its turn in this
    // frame and never wrote.
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(laterTween.IsActive());
    Run(0.2f);
    // One for each new tween; the killed one does not add to the count.
    EXPECT_EQ(ended, 299);
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(later, 0);
}

TEST_F(TweenTest, HandlesKeepTheirTweenWhileOthersEndAndAreFreed) {
    // Ended tweens are freed and the rest move up; handles follow them. What
    // a large accessor holds is let go when its tween ends.
    auto token = std::make_shared<int>(0);
    float held = 0;
    Tween first = tweens.MoveY(t, 2, 0.1f);
    Tween second = tweens.MoveX(t, 5, 1);
    // Each of the two functions holds its own copy of the token, so the use count shows whether
    // they have been destroyed.
    Tween third = tweens.To([token, &held] { return held; }, [token, &held](float v) { held = v; }, 1, 1);
    Run(0.2f);
    EXPECT_FALSE(first.IsActive());
    second.Kill();
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(third.IsActive());
    // Taken after the kill; the value must stay the same while the third tween goes on.
    const float x = t.position().x;
    Run(1);
    EXPECT_EQ(t.position().x, x);
    EXPECT_EQ(held, 1);
    // Only the local pointer is left, so the tween that ended has released both of its functions.
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace

// One clock runs pooled tweens and nodes: the same options must give the
// same values and callbacks whichever storage a tween has. A move is pooled;
// a jump of height 0 is a node that moves the same way.
TEST(TweenClockTest, PooledTweensAndNodesKeepTheSameTime) {
    struct Case {
        const char* name;
        float duration;
        float delay;
        int loops;
        LoopType loopType;
        bool relative;
        bool unscaled;
        // After this many frames: 1 kill, 2 kill completing, 3 rewind.
        int stopAt;
        int stop;
    };
    const Case cases[] = {
        {"plain", 1.0f, 0, 1, LoopType::Restart, false, false, 0, 0},
        {"delay", 0.5f, 0.35f, 1, LoopType::Restart, false, false, 0, 0},
        {"zero duration", 0, 0, 1, LoopType::Restart, false, false, 0, 0},
        {"zero duration after a delay", 0, 0.2f, 3, LoopType::Restart, false, false, 0, 0},
        {"restart loops", 0.3f, 0, 3, LoopType::Restart, false, false, 0, 0},
        {"yoyo loops", 0.3f, 0.1f, 4, LoopType::Yoyo, false, false, 0, 0},
        {"endless yoyo", 0.25f, 0, -1, LoopType::Yoyo, false, false, 0, 0},
        {"relative", 0.4f, 0, 2, LoopType::Yoyo, true, false, 0, 0},
        {"unscaled under a stopped clock", 0.5f, 0.1f, 1, LoopType::Restart, false, true, 0, 0},
        {"killed mid-way", 1.0f, 0, 1, LoopType::Restart, false, false, 4, 1},
        {"completed mid-way", 0.5f, 0, 3, LoopType::Yoyo, false, false, 4, 2},
        {"completed during the delay", 0.5f, 0.5f, 1, LoopType::Restart, true, false, 2, 2},
        {"rewound mid-loop", 0.5f, 0, 3, LoopType::Restart, false, false, 7, 3},
    };
    const Vec3 end{2, 4, -6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        TweenService& tweens = world.GetService<TweenService>();
        Transform& pooled = world.scene().CreateObject("Pooled").transform();
        Transform& node = world.scene().CreateObject("Node").transform();
        pooled.SetPosition({1, 1, 1});
        node.SetPosition({1, 1, 1});
        int pooledDone = 0, nodeDone = 0;
        auto options = [&](Tween t, int& done) {
            t.SetEase(Ease::InOutQuad)
                .SetDelay(c.delay)
                .SetLoops(c.loops, c.loopType)
                .SetRelative(c.relative)
                .SetUpdate(c.unscaled)
                .OnComplete([&done] { ++done; });
            return t;
        };
        Tween a = options(tweens.Move(pooled, end, c.duration), pooledDone);
        Tween b = options(tweens.Jump(node, end, 0, 1, c.duration), nodeDone);
        if (c.unscaled) {
            Time::SetTimeScale(0);
        }
        for (int frame = 1; frame <= 40; ++frame) {
            world.Tick(0.07f);
            if (frame == c.stopAt) {
                if (c.stop == 3) {
                    EXPECT_EQ(tweens.Rewind(pooled), 1) << c.name;
                    EXPECT_EQ(tweens.Rewind(node), 1) << c.name;
                } else {
                    a.Kill(c.stop == 2);
                    b.Kill(c.stop == 2);
                }
            }
            ExpectNear(pooled.position(), node.position());
            EXPECT_EQ(pooledDone, nodeDone) << c.name << ", frame " << frame;
            EXPECT_EQ(a.IsActive(), b.IsActive()) << c.name << ", frame " << frame;
            EXPECT_EQ(tweens.IsTweening(pooled), tweens.IsTweening(node)) << c.name << ", frame " << frame;
        }
        Time::SetTimeScale(1);
        EXPECT_LE(pooledDone, 1) << c.name;
    }
}
