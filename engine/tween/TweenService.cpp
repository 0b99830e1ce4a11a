#include "engine/tween/TweenService.h"

#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenPools.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr float EndTolerance = TweenEndTolerance;

void SetFlag(uint8_t& flags, uint8_t flag, bool on) {
    flags = on ? flags | flag : flags & ~flag;
}

// One tween as the clock sees it. A pooled tween is its pool and index,
// looked up again on every use: accessors and callbacks may add tweens,
// which may move the arrays.
template <class T> class PooledRef {
public:
    PooledRef(TweenPools& pools, TweenPool<T>& pool, size_t i) : pools(&pools), pool(&pool), i(i) {}

    TweenClock& clock() const { return pool->run[i].clock; }
    TweenTiming& timing() const { return pool->setup[i].timing; }
    bool TopLevel() const { return true; }
    bool Drives(const void* key) const { return pool->setup[i].key == key; }
    bool TargetGone() const { return pool->run[i].TargetGone(); }
    float Length() const { return clock().duration; }
    void Begin() const {
        const T from = pool->setup[i].read();
        PooledTween<T>& run = pool->run[i];
        const PooledSetup<T>& setup = pool->setup[i];
        run.from = from;
        run.to = setup.timing.relative ? tweenmath::Offset(from, setup.end) : setup.end;
    }
    void Render(int loopIndex, float time) const {
        const PooledTween<T>& run = pool->run[i];
        const bool backwards = IsBackwards(pool->setup[i].timing.loopType, loopIndex);
        const float linear = LoopProgress(time, run.clock.duration, backwards);
        run.write(tweenmath::At(run.from, run.to, Evaluate(run.clock.ease, linear)));
    }
    // The loop's direction is in the clock's flags already.
    void LoopRestarted() const {}
    void Restore() const { pool->run[i].write(pool->run[i].from); }
    void RunCallback() const { RunTweenCallback(pools->TakeCallback(pool->setup[i].callback)); }
    void SetCallback(std::function<void()> callback) const {
        uint32_t& handle = pool->setup[i].callback;
        if (handle != 0) {
            pools->callbacks[handle - 1] = std::move(callback);
        } else {
            handle = pools->KeepCallback(std::move(callback));
        }
    }
    void Ended() const { ++pool->ended; }

    TweenPool<T>& Pool() const { return *pool; }
    size_t Index() const { return i; }

private:
    TweenPools* pools;
    TweenPool<T>* pool;
    size_t i;
};

class NodeRef {
public:
    explicit NodeRef(TweenNode& node) : node(&node) {}

    TweenClock& clock() const { return node->clock; }
    TweenTiming& timing() const { return node->timing; }
    bool TopLevel() const { return node->parent == nullptr; }
    bool Drives(const void* key) const { return node->Drives(key); }
    bool TargetGone() const { return node->TargetGone(); }
    float Length() const { return node->LoopDuration(); }
    void Begin() const { node->Begin(); }
    void Render(int loopIndex, float time) const { node->Render(loopIndex, time); }
    void LoopRestarted() const { node->LoopRestarted(); }
    void Restore() const { node->Restore(); }
    void RunCallback() const { RunTweenCallback(node->onComplete); }
    void SetCallback(std::function<void()> callback) const { node->onComplete = std::move(callback); }
    void Ended() const {}

    TweenNode& Node() const { return *node; }

private:
    TweenNode* node;
};

template <class R> constexpr bool IsNode = std::is_same_v<R, NodeRef>;

// A tween a walk may act on: not over, and not a part of a sequence (its
// sequence acts for it).
template <class R> bool Live(const R& r) {
    return r.TopLevel() && r.timing().state == TweenState::Active;
}

} // namespace

// Held while tweens are walked or ended. A callback that calls Kill during a frame step raises the
// depth from 1 to 2, and its return to 1 sweeps nothing; sweeping there would shift the arrays
// under the walk that is still going on.
class TweenService::Busy {
public:
    explicit Busy(TweenService& s) : service(s) { ++service.busyDepth; }
    ~Busy() {
        if (--service.busyDepth == 0) {
            service.Sweep();
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenService& service;
};

// Hands out the tweens that exist when it starts in creation order, as runs
// of one kind: a run stops where a tween of another kind comes first.
class TweenService::OrderedWalk {
public:
    static constexpr int Kinds = 5; // the pools in TweenPools order, then the nodes

    // The ends are fixed here, so tweens added during the walk are left out. They stay valid
    // because the walk's users hold a Busy, under which the arrays can grow but not shrink.
    explicit OrderedWalk(const TweenService& s) : service(s) {
        end[0] = s.pools->floats.size();
        end[1] = s.pools->vectors.size();
        end[2] = s.pools->rotations.size();
        end[3] = s.pools->colors.size();
        end[4] = s.running.size();
    }

    // The kind of the next run and the serial it must stop before.
    bool NextRun(int& kind, uint64_t& stopAt) const {
        // Finds the lowest serial at the head of a kind, and the second lowest as the limit. With
        // heads at float 4, vector 2 and node 9, the vectors run until serial 4. When one kind is
        // left, the limit stays at the maximum and that kind runs to its end.
        uint64_t first = std::numeric_limits<uint64_t>::max();
        stopAt = first;
        kind = -1;
        for (int k = 0; k < Kinds; ++k) {
            if (next[k] >= end[k]) {
                continue;
            }
            const uint64_t serial = SerialAt(k, next[k]);
            if (serial < first) {
                // The lowest so far becomes the runner-up.
                stopAt = first;
                first = serial;
                kind = k;
            } else if (serial < stopAt) {
                stopAt = serial;
            }
        }
        return kind >= 0;
    }

    // Positions of the walk, moved on by WalkInOrder itself; NextRun only reads them.
    size_t next[Kinds] = {};
    size_t end[Kinds] = {};

private:
    uint64_t SerialAt(int kind, size_t i) const {
        switch (kind) {
        case 0:
            return service.pools->floats.run[i].serial;
        case 1:
            return service.pools->vectors.run[i].serial;
        case 2:
            return service.pools->rotations.run[i].serial;
        case 3:
            return service.pools->colors.run[i].serial;
        default:
            return service.running[i]->serial;
        }
    }
    const TweenService& service;
};

template <class F> void TweenService::WalkInOrder(F&& visit) {
    OrderedWalk walk(*this);
    auto runOf = [&](auto& pool, size_t& i, size_t end, uint64_t stopAt) {
        // Indexed, not iterated: a callback may add tweens and move the arrays.
        for (; i < end && pool.run[i].serial < stopAt; ++i) {
            visit(PooledRef(*pools, pool, i));
        }
    };
    int kind = 0;
    uint64_t stopAt = 0;
    while (walk.NextRun(kind, stopAt)) {
        size_t& i = walk.next[kind];
        const size_t end = walk.end[kind];
        switch (kind) {
        case 0:
            runOf(pools->floats, i, end, stopAt);
            break;
        case 1:
            runOf(pools->vectors, i, end, stopAt);
            break;
        case 2:
            runOf(pools->rotations, i, end, stopAt);
            break;
        case 3:
            runOf(pools->colors, i, end, stopAt);
            break;
        default:
            for (; i < end && running[i]->serial < stopAt; ++i) {
                visit(NodeRef(*running[i]));
            }
            break;
        }
    }
}

TweenService::TweenService(World& world) : Service(world), pools(std::make_unique<TweenPools>()) {}

TweenService::~TweenService() = default;

TweenService& Tweens() {
    return World::Current().GetService<TweenService>();
}

// ---- Making tweens ----

template <class T> constexpr TweenService::Kind TweenService::KindOf() {
    if constexpr (std::is_same_v<T, float>) {
        return Kind::Float;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        return Kind::Vector;
    } else if constexpr (std::is_same_v<T, Quat>) {
        return Kind::Rotation;
    } else {
        return Kind::Color;
    }
}

template <class T>
Tween TweenService::Start(ValueAccess<T> access, const T& end, float duration, TweenTarget target) {
    TweenPool<T>& pool = pools->Of<T>();
    const TweenHandle id = slots.Take();
    Slot& slot = slots.At(id.slot());
    slot.kind = KindOf<T>();
    slot.index = static_cast<uint32_t>(pool.size());

    PooledTween<T>& run = pool.run.emplace_back();
    run.serial = nextSerial++;
    run.clock.duration = std::max(duration, 0.0f);
    run.write = access.write;
    run.life = std::move(target.life);
    run.clock.flags = target.tracked ? tweenflag::Tracked : 0;

    PooledSetup<T>& setup = pool.setup.emplace_back();
    setup.end = end;
    setup.read = access.read;
    setup.held = std::move(access.held);
    setup.key = target.key;
    setup.slot = id.slot();
    return Tween(*this, id, life);
}

// The template is defined in this file, so other files can link only to the value types listed
// here. A further type also needs a pool and a kind.
template Tween TweenService::Start(ValueAccess<float>, const float&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<Vec3>, const Vec3&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<Quat>, const Quat&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<engine::Color>, const engine::Color&, float, TweenTarget);

Tween TweenService::Make(std::unique_ptr<TweenNode> node, float duration, TweenTarget target) {
    node->clock.duration = std::max(duration, 0.0f);
    node->target = std::move(target);
    return AddNode(std::move(node));
}

Tween TweenService::AddNode(std::unique_ptr<TweenNode> node) {
    node->serial = nextSerial++;
    running.push_back(node.get());
    TweenNode* added = node.get();
    added->id = slots.Add(Slot{Kind::Node, 0, std::move(node)});
    return Tween(*this, added->id, life);
}

// ---- Transforms ----

Tween TweenService::Move(Transform& t, const Vec3& end, float duration) {
    // The accessors hold a plain pointer. The same transform is passed as the target, and if that
    // is tracked, its lifetime is tested before a step writes through the pointer.
    Transform* p = &t;
    return Start(
        ValueAccess<Vec3>::Of([p] { return p->position(); }, [p](const Vec3& v) { p->SetPosition(v); }), end,
        duration, t);
}

Tween TweenService::LocalMove(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return Start(ValueAccess<Vec3>::Of([p] { return p->localPosition(); },
                                       [p](const Vec3& v) { p->SetLocalPosition(v); }),
                 end, duration, t);
}

// The axis is a template argument, so the accessors capture nothing but the pointer.
template <int Axis> Tween TweenService::MoveAxis(Transform& t, float end, float duration, bool world) {
    Transform* p = &t;
    if (world) {
        return Start(ValueAccess<float>::Of([p] { return p->position()[Axis]; },
                                            [p](float v) {
                                                // The other two components are read afresh for each
                                                // write, so tweens on x and y of one transform can
                                                // run side by side without undoing each other.
                                                Vec3 pos = p->position();
                                                pos[Axis] = v;
                                                p->SetPosition(pos);
                                            }),
                     end, duration, t);
    }
    return Start(ValueAccess<float>::Of([p] { return p->localPosition()[Axis]; },
                                        [p](float v) {
                                            Vec3 pos = p->localPosition();
                                            pos[Axis] = v;
                                            p->SetLocalPosition(pos);
                                        }),
                 end, duration, t);
}

// Turns a run-time axis into the template argument. Values other than 0 and 1 mean z.
Tween TweenService::MoveAxis(Transform& t, int axis, float end, float duration, bool world) {
    switch (axis) {
    case 0:
        return MoveAxis<0>(t, end, duration, world);
    case 1:
        return MoveAxis<1>(t, end, duration, world);
    default:
        return MoveAxis<2>(t, end, duration, world);
    }
}

// An arc is more than a blend between two values, so it runs as a node. The last argument selects
// world space, and LocalJump passes false.
Tween TweenService::Jump(Transform& t, const Vec3& end, float height, int jumps, float duration) {
    return Make(std::make_unique<JumpTween>(t, end, height, jumps, true), duration, t);
}

Tween TweenService::LocalJump(Transform& t, const Vec3& end, float height, int jumps, float duration) {
    return Make(std::make_unique<JumpTween>(t, end, height, jumps, false), duration, t);
}

Tween TweenService::Scale(Transform& t, const Vec3& end, float duration) {
    Transform* p = &t;
    return Start(
        ValueAccess<Vec3>::Of([p] { return p->localScale(); }, [p](const Vec3& v) { p->SetLocalScale(v); }),
        end, duration, t);
}

// The angles become one orientation before the tween starts, so whole turns are lost: 450 degrees
// about an axis ends in the same orientation as 90.
Tween TweenService::Rotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return Rotate(t, math::Euler(eulerEnd), duration);
}

Tween TweenService::Rotate(Transform& t, const Quat& end, float duration) {
    Transform* p = &t;
    return Start(
        ValueAccess<Quat>::Of([p] { return p->rotation(); }, [p](const Quat& q) { p->SetRotation(q); }), end,
        duration, t);
}

Tween TweenService::LocalRotate(Transform& t, const Vec3& eulerEnd, float duration) {
    return LocalRotate(t, math::Euler(eulerEnd), duration);
}

Tween TweenService::LocalRotate(Transform& t, const Quat& end, float duration) {
    Transform* p = &t;
    return Start(ValueAccess<Quat>::Of([p] { return p->localRotation(); },
                                       [p](const Quat& q) { p->SetLocalRotation(q); }),
                 end, duration, t);
}

// The punch is an offset from the local start position rather than a destination. Killing it
// midway without completing leaves the offset of the last write in place.
Tween TweenService::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                                  float elasticity) {
    return Make(std::make_unique<PunchTween>(t, TransformChannel::LocalPosition, punch, vibrato, elasticity),
                duration, t);
}

Tween TweenService::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                               float elasticity) {
    return Make(std::make_unique<PunchTween>(t, TransformChannel::LocalScale, punch, vibrato, elasticity),
                duration, t);
}

// The punch vector is in degrees here, and the channel decides how the offset is applied.
Tween TweenService::PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato,
                                  float elasticity) {
    return Make(
        std::make_unique<PunchTween>(t, TransformChannel::LocalRotation, punchDegrees, vibrato, elasticity),
        duration, t);
}

// The jitter draws on the world's random source, so shakes share its sequence of numbers with its
// other users.
Tween TweenService::ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Make(std::make_unique<ShakeTween>(t, TransformChannel::LocalPosition, strength, vibrato,
                                             randomness, fadeOut, world.random()),
                duration, t);
}

Tween TweenService::ShakeRotation(Transform& t, float duration, const Vec3& strengthDegrees, int vibrato,
                                  float randomness, bool fadeOut) {
    return Make(std::make_unique<ShakeTween>(t, TransformChannel::LocalRotation, strengthDegrees, vibrato,
                                             randomness, fadeOut, world.random()),
                duration, t);
}

// The new sequence is a running node with length 0. If it is still empty and without a delay at
// the next frame step, it completes there, so its parts have to be placed before that.
TweenSequence TweenService::Sequence() {
    Tween t = AddNode(std::make_unique<SequenceNode>());
    return TweenSequence(*this, t.id(), life);
}

// ---- Running ----

// The frame loop's common case inline; anything else (a delay, the start, a
// loop's or the tween's end, a gone target) goes the long way.
template <class T>
[[gnu::always_inline]] inline void TweenService::Step(TweenPool<T>& pool, size_t i, float scaled,
                                                      float real) {
    PooledTween<T>& t = pool.run[i];
    TweenClock& clock = t.clock;
    const float dt = (clock.flags & tweenflag::Unscaled) != 0 ? real : scaled;
    const float time = clock.time + dt;
    if ((clock.flags & tweenflag::Playing) == 0 || time >= clock.duration - EndTolerance || t.TargetGone()) {
        Advance(PooledRef(*pools, pool, i), dt);
        return;
    }
    clock.time = time;
    // Short of the loop's end, and the duration is above zero (a zero one
    // never plays): LoopProgress comes down to this.
    float linear = std::clamp(time / clock.duration, 0.0f, 1.0f);
    if ((clock.flags & tweenflag::Backwards) != 0) {
        linear = 1 - linear;
    }
    t.write(tweenmath::At(t.from, t.to, Evaluate(clock.ease, linear)));
}

void TweenService::FrameStep() {
    Busy busy(*this);
    const float scaled = world.time().deltaTime;
    const float real = world.time().unscaledDeltaTime;
    // Tweens made by callbacks during this step start with the next one.
    WalkInOrder([&](auto r) {
        if constexpr (IsNode<decltype(r)>) {
            if (Live(r)) {
                Advance(r, (r.clock().flags & tweenflag::Unscaled) != 0 ? real : scaled);
            }
        } else {
            Step(r.Pool(), r.Index(), scaled, real);
        }
    });
}

// Out of line, so the frame loop stays small.
template <class R> [[gnu::noinline]] void TweenService::Advance(R r, float dt) {
    if (r.timing().state != TweenState::Active) {
        return;
    }
    if (r.TargetGone()) {
        Finish(r, false);
        return;
    }
    {
        TweenTiming& timing = r.timing();
        if (!timing.delayDone) {
            timing.delayElapsed += dt;
            if (timing.delayElapsed < timing.delay - EndTolerance) {
                return;
            }
            dt = std::max(timing.delayElapsed - timing.delay, 0.0f);
            timing.delayDone = true;
        }
    }
    StartOnce(r);
    // A callback on the way may destroy a target at once: then it ends quietly.
    const float length = r.Length();
    if (length <= 0) {
        r.Render(std::max(r.timing().loops - 1, 0), 0);
        Finish(r, !r.TargetGone());
        return;
    }
    r.clock().time += dt;
    while (r.clock().time >= length - EndTolerance) {
        const bool last = r.timing().loops >= 0 && r.timing().loop + 1 >= r.timing().loops;
        r.Render(r.timing().loop, length);
        if (r.timing().state == TweenState::Done) {
            return;
        }
        const bool gone = r.TargetGone();
        if (last || gone) {
            Finish(r, !gone);
            return;
        }
        TweenClock& clock = r.clock();
        TweenTiming& timing = r.timing();
        clock.time = std::max(clock.time - length, 0.0f);
        // Endless loops only need the parity of their count.
        timing.loop = timing.loops < 0 ? (timing.loop + 1) % 2 : timing.loop + 1;
        SetFlag(clock.flags, tweenflag::Backwards, IsBackwards(timing.loopType, timing.loop));
        r.LoopRestarted();
    }
    r.Render(r.timing().loop, r.clock().time);
}

template <class R> void TweenService::StartOnce(R r) {
    if (r.timing().started) {
        return;
    }
    r.timing().started = true;
    r.Begin();
    if (r.timing().state == TweenState::Active) {
        r.clock().flags |= tweenflag::Playing;
    }
}

template <class R> void TweenService::Finish(R r, bool complete) {
    const TweenState state = r.timing().state;
    if (state == TweenState::Done || state == TweenState::Placed) {
        return;
    }
    r.clock().flags &= ~tweenflag::Playing;
    if (complete) {
        r.timing().state = TweenState::Completing;
        r.RunCallback();
    }
    MarkDone(r);
}

template <class R> void TweenService::MarkDone(R r) {
    r.timing().state = TweenState::Done;
    r.Ended();
    needSweep = true;
}

template <class R> void TweenService::CompleteNow(R r) {
    if (r.TargetGone()) {
        Finish(r, false);
        return;
    }
    // Completing: a callback fired on the way must not find this tween again.
    r.timing().state = TweenState::Completing;
    r.timing().delayDone = true;
    r.clock().flags &= ~tweenflag::Playing;
    StartOnce(r);
    const int loops = r.timing().loops;
    r.Render(loops > 0 ? loops - 1 : 0, r.Length());
    if (r.timing().state == TweenState::Completing && !r.TargetGone()) {
        r.RunCallback();
    }
    MarkDone(r);
}

template <class R> void TweenService::End(R r, bool complete) {
    if (complete) {
        CompleteNow(r);
    } else {
        Finish(r, false);
    }
}

template <class R> void TweenService::RewindOne(R r) {
    if (r.timing().started && !r.TargetGone()) {
        r.Restore();
    }
    Finish(r, false);
}

int TweenService::Kill(const TweenTarget& target, bool complete) {
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    int count = 0;
    WalkInOrder([&](auto r) {
        if (Live(r) && r.Drives(target.key)) {
            ++count;
            End(r, complete);
        }
    });
    return count;
}

void TweenService::Kill(TweenHandle id, bool complete) {
    Busy busy(*this);
    Edit(id, [&](auto r) {
        if (Live(r)) {
            End(r, complete);
        }
    });
}

int TweenService::Rewind(const TweenTarget& target) {
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    std::vector<TweenHandle> found;
    WalkInOrder([&](auto r) {
        if (Live(r) && r.Drives(target.key)) {
            if constexpr (IsNode<decltype(r)>) {
                found.push_back(r.Node().id);
            } else {
                found.push_back(slots.KeyAt(r.Pool().setup[r.Index()].slot));
            }
        }
    });
    // Newest first, so the oldest tween's start value is the one that stays.
    int count = 0;
    for (auto id = found.rbegin(); id != found.rend(); ++id) {
        Edit(*id, [&](auto r) {
            if (r.timing().state == TweenState::Active) {
                ++count;
                RewindOne(r);
            }
        });
    }
    return count;
}

bool TweenService::IsTweening(const TweenTarget& target) const {
    if (target.key == nullptr) {
        return false;
    }
    bool found = false;
    pools->ForEach([&](const auto& pool) {
        found = found || std::any_of(pool.setup.begin(), pool.setup.end(), [&](const auto& setup) {
                    return setup.timing.state == TweenState::Active && setup.key == target.key;
                });
    });
    return found || std::any_of(running.begin(), running.end(), [&](TweenNode* node) {
               return Live(NodeRef(*node)) && node->Drives(target.key);
           });
}

void TweenService::KillAll(bool complete) {
    Busy busy(*this);
    WalkInOrder([&](auto r) {
        if (Live(r)) {
            End(r, complete);
        }
    });
}

int TweenService::activeCount() const {
    auto notOver = [](TweenState state) {
        return state == TweenState::Active || state == TweenState::Completing;
    };
    size_t count = 0;
    pools->ForEach([&](const auto& pool) {
        count +=
            static_cast<size_t>(std::count_if(pool.setup.begin(), pool.setup.end(), [&](const auto& setup) {
                return notOver(setup.timing.state);
            }));
    });
    count += static_cast<size_t>(std::count_if(running.begin(), running.end(), [&](const TweenNode* node) {
        return node->parent == nullptr && notOver(node->timing.state);
    }));
    return static_cast<int>(count);
}

// ---- Freeing ----

template <class T> void TweenService::Compact(TweenPool<T>& pool) {
    if (pool.ended == 0) {
        return;
    }
    pool.ended = 0;
    size_t kept = 0;
    for (size_t i = 0; i < pool.size(); ++i) {
        PooledSetup<T>& setup = pool.setup[i];
        if (setup.timing.state == TweenState::Done || setup.timing.state == TweenState::Placed) {
            if (setup.timing.state == TweenState::Done) {
                slots.Free(slots.KeyAt(setup.slot));
            }
            pools->TakeCallback(setup.callback);
            continue;
        }
        if (kept != i) {
            pool.run[kept] = std::move(pool.run[i]);
            pool.setup[kept] = std::move(setup);
        }
        slots.At(pool.setup[kept].slot).index = static_cast<uint32_t>(kept);
        ++kept;
    }
    pool.run.resize(kept);
    pool.setup.resize(kept);
}

void TweenService::Sweep() {
    if (!needSweep) {
        return;
    }
    needSweep = false;
    pools->ForEach([this](auto& pool) { Compact(pool); });
    std::vector<TweenNode*> ended;
    std::erase_if(running, [&](TweenNode* node) {
        if (node->parent != nullptr) {
            return true; // now part of a sequence
        }
        if (node->timing.state == TweenState::Done) {
            ended.push_back(node);
            return true;
        }
        return false;
    });
    for (TweenNode* node : ended) {
        Free(*node);
    }
}

void TweenService::Free(TweenNode& node) {
    node.ForEachChild([this](TweenNode& child) { Free(child); });
    slots.Free(node.id); // last: this frees the node
}

// ---- Handles ----

// Calls edit(ref) for the tween the id names, if it still exists.
template <class F> void TweenService::Edit(TweenHandle id, F&& edit) const {
    const Slot* slot = slots.Resolve(id);
    if (slot == nullptr) {
        return;
    }
    const size_t i = slot->index;
    switch (slot->kind) {
    case Kind::Float:
        edit(PooledRef(*pools, pools->floats, i));
        break;
    case Kind::Vector:
        edit(PooledRef(*pools, pools->vectors, i));
        break;
    case Kind::Rotation:
        edit(PooledRef(*pools, pools->rotations, i));
        break;
    case Kind::Color:
        edit(PooledRef(*pools, pools->colors, i));
        break;
    case Kind::Node:
        edit(NodeRef(*slot->node));
        break;
    case Kind::None:
        break;
    }
}

// Options may be set until the tween is over (also while it completes).
bool TweenService::IsActive(TweenHandle id) const {
    bool active = false;
    Edit(id, [&](auto r) {
        active = r.timing().state == TweenState::Active || r.timing().state == TweenState::Completing;
    });
    return active;
}

// Applies an option to a live tween.
template <class F> void TweenService::Configure(TweenHandle id, F&& option) {
    if (IsActive(id)) {
        Edit(id, std::forward<F>(option));
    }
}

void TweenService::SetDelay(TweenHandle id, float seconds) {
    seconds = std::max(seconds, 0.0f);
    Configure(id, [&](auto r) { r.timing().delay = seconds; });
}

void TweenService::SetEase(TweenHandle id, Ease ease) {
    Configure(id, [&](auto r) { r.clock().ease = ease; });
}

void TweenService::SetLoops(TweenHandle id, int loops, LoopType type) {
    loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    Configure(id, [&](auto r) {
        TweenTiming& timing = r.timing();
        timing.loops = loops;
        timing.loopType = type;
        SetFlag(r.clock().flags, tweenflag::Backwards, IsBackwards(type, timing.loop));
    });
}

void TweenService::SetUnscaled(TweenHandle id, bool unscaled) {
    Configure(id, [&](auto r) { SetFlag(r.clock().flags, tweenflag::Unscaled, unscaled); });
}

void TweenService::SetRelative(TweenHandle id, bool relative) {
    Configure(id, [&](auto r) { r.timing().relative = relative; });
}

void TweenService::SetOnComplete(TweenHandle id, std::function<void()> callback) {
    Configure(id, [&](auto r) { r.SetCallback(std::move(callback)); });
}

SequenceNode* TweenService::FindSequence(TweenHandle id) const {
    const Slot* slot = slots.Resolve(id);
    if (slot == nullptr || slot->kind != Kind::Node || slot->node->timing.state == TweenState::Done) {
        return nullptr;
    }
    // Only Sequence() makes the ids sequence handles carry.
    return static_cast<SequenceNode*>(slot->node.get());
}

// A pooled tween placed on a timeline becomes a node under its sequence,
// keeping its id, options and callback.
template <class T> std::unique_ptr<TweenNode> TweenService::TakeNode(TweenPool<T>& pool, size_t i) {
    PooledTween<T>& run = pool.run[i];
    PooledSetup<T>& setup = pool.setup[i];
    ValueAccess<T> access{setup.read, run.write, std::move(setup.held)};
    auto node = std::make_unique<ValueTween<T>>(std::move(access), setup.end);
    node->target.key = setup.key;
    node->target.tracked = (run.clock.flags & tweenflag::Tracked) != 0;
    node->target.life = std::move(run.life);
    node->clock = run.clock;
    node->clock.flags &= tweenflag::Unscaled;
    node->timing = setup.timing;
    node->onComplete = pools->TakeCallback(setup.callback);
    node->serial = run.serial;
    node->id = slots.KeyAt(setup.slot);
    setup.timing.state = TweenState::Placed;
    run.clock.flags = 0;
    ++pool.ended;
    needSweep = true;
    return node;
}

void TweenService::Place(TweenHandle sequenceId, TweenHandle childId, SequencePlacement how, float at) {
    SequenceNode* sequence = FindSequence(sequenceId);
    Slot* found = slots.Resolve(childId);
    if (sequence == nullptr || found == nullptr) {
        return;
    }
    Slot& slot = *found;
    TweenNode* child = nullptr;
    Edit(childId, [&](auto r) {
        if (r.timing().state != TweenState::Active || r.timing().started) {
            return;
        }
        if constexpr (IsNode<decltype(r)>) {
            if (&r.Node() != sequence && r.TopLevel()) {
                child = &r.Node();
            }
        } else {
            slot.node = TakeNode(r.Pool(), r.Index());
            slot.kind = Kind::Node;
            child = slot.node.get();
        }
    });
    if (child == nullptr) {
        return;
    }
    switch (how) {
    case SequencePlacement::Append:
        sequence->Append(*child);
        break;
    case SequencePlacement::Join:
        sequence->Join(*child);
        break;
    case SequencePlacement::Insert:
        sequence->Insert(at, *child);
        break;
    }
}

template <class Self> bool TweenControl<Self>::IsActive() const {
    TweenService* service = Service();
    return service != nullptr && service->IsActive(tweenId);
}

template <class Self>
template <class... Params, class... Args>
Self& TweenControl<Self>::Forward(void (TweenService::*option)(TweenHandle, Params...), Args&&... args) {
    if (TweenService* service = Service()) {
        (service->*option)(tweenId, std::forward<Args>(args)...);
    }
    return self();
}

template <class Self> Self& TweenControl<Self>::SetDelay(float seconds) {
    return Forward(&TweenService::SetDelay, seconds);
}

template <class Self> Self& TweenControl<Self>::SetEase(Ease ease) {
    return Forward(&TweenService::SetEase, ease);
}

template <class Self> Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
    return Forward(&TweenService::SetLoops, loops, type);
}

template <class Self> Self& TweenControl<Self>::SetUpdate(bool unscaledTime) {
    return Forward(&TweenService::SetUnscaled, unscaledTime);
}

template <class Self> Self& TweenControl<Self>::SetRelative(bool value) {
    return Forward(&TweenService::SetRelative, value);
}

template <class Self> Self& TweenControl<Self>::OnComplete(std::function<void()> callback) {
    return Forward(&TweenService::SetOnComplete, std::move(callback));
}

template <class Self> void TweenControl<Self>::Kill(bool complete) {
    if (TweenService* service = Service()) {
        service->Kill(tweenId, complete);
    }
}

// The members are defined in this file, where the service type is complete. Other files link to
// these two instances.
template class TweenControl<Tween>;
template class TweenControl<TweenSequence>;

SequenceNode* TweenSequence::Sequence() const {
    TweenService* service = Service();
    return service != nullptr ? service->FindSequence(tweenId) : nullptr;
}

TweenSequence& TweenSequence::Place(TweenHandle child, SequencePlacement how, float at) {
    if (TweenService* service = Service()) {
        service->Place(tweenId, child, how, at);
    }
    return *this;
}

TweenSequence& TweenSequence::Append(const Tween& t) {
    return Place(t.id(), SequencePlacement::Append);
}

TweenSequence& TweenSequence::Join(const Tween& t) {
    return Place(t.id(), SequencePlacement::Join);
}

TweenSequence& TweenSequence::Insert(float at, const Tween& t) {
    return Place(t.id(), SequencePlacement::Insert, at);
}

// Callbacks and intervals are not tweens and have no id, so they go straight to the node instead
// of through Place.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (SequenceNode* self = Sequence()) {
        self->AppendCallback(std::move(callback));
    }
    return *this;
}

// Moves the end of the sequence, so an interval added last keeps it running that much longer
// before it completes.
TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (SequenceNode* self = Sequence()) {
        self->AppendInterval(seconds);
    }
    return *this;
}

// Shifts what has been placed so far: a part at 1 second moves to 1.5 for an interval of 0.5.
// Parts inserted afterwards are not shifted.
TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (SequenceNode* self = Sequence()) {
        self->PrependInterval(seconds);
    }
    return *this;
}

} // namespace engine
