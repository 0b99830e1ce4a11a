/*
 * Creates tweens, steps them once a frame in creation order and carries out what their handles
 * ask. Plain value tweens live in typed pool arrays, while other effects and sequences are nodes
 * owned by a slot table; an id names a slot and its generation, so handles to freed slots stop
 * resolving. Step and Advance begin, render, loop and finish a tween, but finishing only marks it.
 * The outermost Busy sweeps marked tweens, so indices and nodes stay valid while callbacks run.
 * Placing a pooled tween in a sequence turns it into a node under the same id.
 */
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

// The low half of an id is the slot, the high half its generation: 0x0000000300000007 is slot 7 in
// generation 3.
uint32_t SlotOf(uint64_t id) {
    return static_cast<uint32_t>(id & 0xffffffffu);
}
uint32_t GenerationOf(uint64_t id) {
    return static_cast<uint32_t>(id >> 32);
}

// Loops count from 0, so a yoyo's loops 1, 3, 5 run back. Parity is enough, which lets endless
// tweens keep their count at 0 or 1.
bool Backwards(LoopType type, int loop) {
    return type == LoopType::Yoyo && loop % 2 == 1;
}

// Lets the generic lambdas given to Edit tell a pool from a node at compile time.
template <class T> constexpr bool IsPool = false;
template <class T> constexpr bool IsPool<TweenPool<T>> = true;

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

// Merges five arrays that are each sorted by serial. That order holds because new tweens are
// appended with a rising serial and sweeping closes gaps without reordering; inserting elsewhere
// would break it.
template <class Pooled, class OnNode> void TweenService::WalkInOrder(Pooled&& onPooled, OnNode&& onNode) {
    OrderedWalk walk(*this);
    auto runOf = [&](auto& pool, size_t& i, size_t end, uint64_t stopAt) {
        // Indexed, not iterated: a callback may add tweens and move the arrays.
        for (; i < end && pool.run[i].serial < stopAt; ++i) {
            onPooled(pool, i);
        }
    };
    int kind = 0;
    uint64_t stopAt = 0;
    while (walk.NextRun(kind, stopAt)) {
        // A reference, so that the next NextRun sees how far this run came.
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
            // Adding a node may move the pointers in this list but not the nodes, so a callback
            // can hold on to its reference.
            for (; i < end && running[i]->serial < stopAt; ++i) {
                onNode(*running[i]);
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

uint32_t TweenService::TakeSlot() {
    // A reused slot had its generation raised when it was freed, so ids from its former use do not
    // match the new tween.
    if (!freeSlots.empty()) {
        const uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

void TweenService::FreeSlot(uint32_t slot) {
    Slot& s = slots[slot];
    // Makes the outstanding handles to this slot stale at once; they find nothing even after the
    // slot is taken again.
    ++s.generation;
    s.kind = Kind::None;
    // Destroys the node if the slot holds one. For a pooled tween there is nothing to release
    // here.
    s.node.reset();
    freeSlots.push_back(slot);
}

// Edit and IsActive turn the kind back into a pool, so the pairs here must match theirs. A type
// other than the first three counts as a colour.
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

// Adds one entry to each of the two arrays, which must stay the same length because one index
// serves both. The target's value is not read yet: Begin does that after the delay, so options
// chained onto the returned handle still take effect.
template <class T>
Tween TweenService::Start(ValueAccess<T> access, const T& end, float duration, TweenTarget target) {
    TweenPool<T>& pool = pools->Of<T>();
    const uint32_t slot = TakeSlot();
    slots[slot].kind = KindOf<T>();
    // The size before the append is the new entry's index. Compact rewrites it when the entry
    // moves.
    slots[slot].index = static_cast<uint32_t>(pool.size());

    PooledTween<T>& run = pool.run.emplace_back();
    run.serial = nextSerial++;
    // A negative duration becomes 0, which Advance shows and finishes in a single step.
    run.duration = std::max(duration, 0.0f);
    run.write = access.write;
    run.life = std::move(target.life);
    run.flags = target.tracked ? tweenflag::Tracked : 0;

    PooledSetup<T>& setup = pool.setup.emplace_back();
    setup.end = end;
    setup.read = access.read;
    setup.held = std::move(access.held);
    setup.key = target.key;
    setup.slot = slot;
    return Tween(*this, IdOf(slot), life);
}

// The template is defined in this file, so other files can link only to the value types listed
// here. A further type also needs a pool and a kind.
template Tween TweenService::Start(ValueAccess<float>, const float&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<Vec3>, const Vec3&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<Quat>, const Quat&, float, TweenTarget);
template Tween TweenService::Start(ValueAccess<engine::Color>, const engine::Color&, float, TweenTarget);

// For effects that are not a plain blend from start to end. Duration and target are set before the
// node is registered, and the remaining options keep their defaults until the handle changes them.
Tween TweenService::Make(std::unique_ptr<TweenNode> node, float duration, TweenTarget target) {
    node->duration = std::max(duration, 0.0f);
    node->target = std::move(target);
    return AddNode(std::move(node));
}

Tween TweenService::AddNode(std::unique_ptr<TweenNode> node) {
    const uint32_t slot = TakeSlot();
    node->id = IdOf(slot);
    node->serial = nextSerial++;
    // This list gives the walking order and does not own; the slot does. The pointer must leave
    // the list before the slot is freed.
    running.push_back(node.get());
    slots[slot].kind = Kind::Node;
    slots[slot].node = std::move(node);
    return Tween(*this, IdOf(slot), life);
}

// Gives null for a slot number beyond the table, an older generation or a slot not in use. A tween
// that is over still resolves until the sweep, so callers check its state themselves.
const TweenService::Slot* TweenService::Resolve(uint64_t id) const {
    const uint32_t slot = SlotOf(id);
    if (slot >= slots.size() || slots[slot].generation != GenerationOf(id) ||
        slots[slot].kind == Kind::None) {
        return nullptr;
    }
    return &slots[slot];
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

// ---- Running pooled tweens ----

// The frame loop's common case inline; anything else (a delay, the start, a
// loop's or the tween's end, a gone target) goes the long way.
template <class T>
[[gnu::always_inline]] inline void TweenService::Step(TweenPool<T>& pool, size_t i, float scaled,
                                                      float real) {
    PooledTween<T>& t = pool.run[i];
    const float dt = (t.flags & tweenflag::Unscaled) != 0 ? real : scaled;
    const float time = t.time + dt;
    // One flag covers several cases: Playing is unset before the start, during a delay and once
    // the tween has ended or been placed. The lifetime test comes last, so it is reached only when
    // the cheaper ones fail.
    if ((t.flags & tweenflag::Playing) == 0 || time >= t.duration - EndTolerance || t.TargetGone()) {
        // Advance adds dt itself, so t.time must still be unchanged here.
        Advance(pool, i, dt);
        return;
    }
    t.time = time;
    // Short of the loop's end, and the duration is above zero (a zero one
    // never plays): LoopProgress comes down to this.
    float linear = std::clamp(time / t.duration, 0.0f, 1.0f);
    // The flag stores the direction of the current loop, kept up to date by Advance and SetLoops,
    // so this path need not touch the setup array.
    if ((t.flags & tweenflag::Backwards) != 0) {
        linear = 1 - linear;
    }
    // Nothing may use t after this write, because a writer can add tweens and so move the array.
    t.write(tweenmath::At(t.from, t.to, Evaluate(t.ease, linear)));
}

// As Advance for nodes. Indexed throughout: user accessors and callbacks may
// add tweens, which may move the arrays. Out of line, so the frame loop stays small.
template <class T> [[gnu::noinline]] void TweenService::Advance(TweenPool<T>& pool, size_t i, float dt) {
    // Entries that are completing, done or placed stay in the arrays until the sweep, and the walk
    // still visits them.
    if (pool.setup[i].state != PooledState::Active) {
        return;
    }
    // Without its target a tween ends without firing its completion callback.
    if (pool.run[i].TargetGone()) {
        Finish(pool, i, false);
        return;
    }
    {
        // The block limits this reference to code that cannot move the arrays; Begin below runs a
        // user reader, which can.
        PooledSetup<T>& setup = pool.setup[i];
        if (!setup.delayDone) {
            setup.delayElapsed += dt;
            if (setup.delayElapsed < setup.delay - EndTolerance) {
                return;
            }
            // Time beyond the delay counts towards the tween: a delay of 0.5 with 0.52 elapsed
            // leaves 0.02. The lower bound covers a delay that ended a hair early within the
            // tolerance.
            dt = std::max(setup.delayElapsed - setup.delay, 0.0f);
            setup.delayDone = true;
        }
    }
    if (!pool.setup[i].started) {
        Begin(pool, i);
    }
    const float length = pool.run[i].duration;
    // A zero length has to leave here, because the loop below would subtract 0 for ever. The last
    // loop is shown, so a yoyo of two loops ends on its start value, and an endless tween ends
    // after one showing.
    if (length <= 0) {
        Render(pool, i, std::max(pool.setup[i].loops - 1, 0), 0);
        if (pool.setup[i].state != PooledState::Done) {
            Finish(pool, i, true);
        }
        return;
    }
    pool.run[i].time += dt;
    // A long step may pass several loops. With length 1, 3 loops and time 2.5 it shows the ends of
    // loops 0 and 1, then loop 2 at 0.5. Showing the exact end makes the value reach its end point
    // however coarse the steps are.
    while (pool.run[i].time >= length - EndTolerance) {
        const PooledSetup<T>& setup = pool.setup[i];
        // Worked out before Render, whose writer may move the arrays and leave setup dangling. For
        // the same reason both references are taken again further down.
        const bool last = setup.loops >= 0 && setup.loop + 1 >= setup.loops;
        Render(pool, i, setup.loop, length);
        if (pool.setup[i].state == PooledState::Done) {
            return;
        }
        if (last) {
            Finish(pool, i, true);
            return;
        }
        PooledTween<T>& run = pool.run[i];
        PooledSetup<T>& s = pool.setup[i];
        // Within the tolerance the time can lie just below the length, and the difference would be
        // negative.
        run.time = std::max(run.time - length, 0.0f);
        // Endless loops only need the parity of their count.
        s.loop = s.loops < 0 ? (s.loop + 1) % 2 : s.loop + 1;
        // Step relies on this flag instead of working out the direction, so it has to change
        // together with the loop count.
        run.flags = Backwards(s.loopType, s.loop) ? run.flags | tweenflag::Backwards
                                                  : run.flags & ~tweenflag::Backwards;
    }
    Render(pool, i, pool.setup[i].loop, pool.run[i].time);
}

template <class T> void TweenService::Begin(TweenPool<T>& pool, size_t i) {
    // Set before the reader runs, since Place refuses started tweens: code inside the reader
    // cannot move this one into a sequence.
    pool.setup[i].started = true;
    // Read into a local before references are taken, because the reader may add tweens and move
    // the arrays.
    const T from = pool.setup[i].read();
    PooledTween<T>& run = pool.run[i];
    const PooledSetup<T>& setup = pool.setup[i];
    run.from = from;
    // A relative float tween that starts at 3 with an end of 2 runs to 5. Later changes to the
    // relative option have no effect on it.
    run.to = setup.relative ? tweenmath::Offset(from, setup.end) : setup.end;
    // CompleteNow begins a tween while it is Completing. With Playing set, the fast path in Step
    // could write to it again.
    if (setup.state == PooledState::Active) {
        run.flags |= tweenflag::Playing;
    }
}

// The general form of what Step does inline. It takes the loop index rather than the stored
// direction flag because callers also show a loop other than the current one, such as the last.
template <class T> void TweenService::Render(TweenPool<T>& pool, size_t i, int loopIndex, float time) {
    const PooledTween<T>& run = pool.run[i];
    const float linear = LoopProgress(time, run.duration, Backwards(pool.setup[i].loopType, loopIndex));
    run.write(tweenmath::At(run.from, run.to, Evaluate(run.ease, linear)));
}

template <class T> void TweenService::Finish(TweenPool<T>& pool, size_t i, bool complete) {
    PooledSetup<T>& setup = pool.setup[i];
    // Keeps a tween from being counted as ended twice, and leaves placed ones to their sequence.
    if (setup.state == PooledState::Done || setup.state == PooledState::Placed) {
        return;
    }
    // Sends later steps to Advance, which returns on the state, even if a callback runs in
    // between.
    pool.run[i].flags &= ~tweenflag::Playing;
    if (complete) {
        // During the callback the handle still counts as active, but Kill and Complete look for
        // Active and pass it by, so the callback cannot end its own tween again.
        setup.state = PooledState::Completing;
        RunTweenCallback(pools->TakeCallback(setup.callback));
    }
    // Indexed anew, because the callback may have added tweens and made setup dangle.
    pool.setup[i].state = PooledState::Done;
    ++pool.ended;
    needSweep = true;
}

template <class T> void TweenService::CompleteNow(TweenPool<T>& pool, size_t i) {
    if (pool.run[i].TargetGone()) {
        Finish(pool, i, false);
        return;
    }
    // Completing: a callback fired on the way must not find this tween again.
    pool.setup[i].state = PooledState::Completing;
    pool.setup[i].delayDone = true;
    pool.run[i].flags &= ~tweenflag::Playing;
    // A tween that was still waiting needs its start value now, or a relative end could not be
    // worked out.
    if (!pool.setup[i].started) {
        Begin(pool, i);
    }
    const int loops = pool.setup[i].loops;
    // Shows the end of the last loop: a yoyo of 2 loops finishes on its start value, one of 3 on
    // its end value. An endless tween finishes at the end of loop 0.
    Render(pool, i, loops > 0 ? loops - 1 : 0, pool.run[i].duration);
    if (pool.setup[i].state == PooledState::Completing) {
        RunTweenCallback(pools->TakeCallback(pool.setup[i].callback));
    }
    pool.setup[i].state = PooledState::Done;
    ++pool.ended;
    needSweep = true;
}

template <class T> void TweenService::End(TweenPool<T>& pool, size_t i, bool complete) {
    if (complete) {
        CompleteNow(pool, i);
    } else {
        Finish(pool, i, false);
    }
}

// Writes the stored start value straight, without easing, and ends the tween without its callback.
// Before the start there is no stored value, so the target is left alone.
template <class T> void TweenService::Rewind(TweenPool<T>& pool, size_t i) {
    if (pool.setup[i].started && !pool.run[i].TargetGone()) {
        pool.run[i].write(pool.run[i].from);
    }
    Finish(pool, i, false);
}

// ---- Running ----

void TweenService::FrameStep() {
    Busy busy(*this);
    // Both steps are read once, so the tweens of one frame see the same time even if a callback
    // changes the time scale.
    const float scaled = world.time().deltaTime;
    const float real = world.time().unscaledDeltaTime;
    // Tweens made by callbacks during this step start with the next one.
    WalkInOrder([&](auto& pool, size_t i) { Step(pool, i, scaled, real); },
                [&](TweenNode& node) {
                    // A node placed in a sequence remains in the running list until the next
                    // sweep. Without the parent test it would be stepped here and by its sequence
                    // as well.
                    if (node.parent == nullptr && node.state == TweenNode::State::Active) {
                        Advance(node, node.unscaled ? real : scaled);
                    }
                });
}

// The same course as for pooled tweens, but a node stays at its address, so its reference holds
// across callbacks. The added checks are there because rendering a sequence can fire callbacks,
// which may end it or destroy a target.
void TweenService::Advance(TweenNode& node, float dt) {
    if (node.TargetGone()) {
        Finish(node, false);
        return;
    }
    if (!node.delayDone) {
        node.delayElapsed += dt;
        if (node.delayElapsed < node.delay - EndTolerance) {
            return;
        }
        dt = std::max(node.delayElapsed - node.delay, 0.0f);
        node.delayDone = true;
    }
    if (!node.started) {
        node.started = true;
        node.Begin();
    }
    // A sequence's callback may destroy a target at once: then it ends quietly.
    const float length = node.LoopDuration();
    // A sequence made of callbacks alone has length 0. They fire in this one render, whatever the
    // loop count.
    if (length <= 0) {
        node.Render(std::max(node.loops - 1, 0), 0);
        Finish(node, !node.TargetGone());
        return;
    }
    node.loopTime += dt;
    while (node.loopTime >= length - EndTolerance) {
        const bool last = node.loops >= 0 && node.loop + 1 >= node.loops;
        node.Render(node.loop, length);
        if (node.state == TweenNode::State::Done) {
            return;
        }
        // Tested after each loop's end, so a target destroyed by a callback stops the remaining
        // loops and holds back the completion callback.
        const bool gone = node.TargetGone();
        if (last || gone) {
            Finish(node, !gone);
            return;
        }
        node.loopTime = std::max(node.loopTime - length, 0.0f);
        // Endless loops only need the parity of their count.
        node.loop = node.loops < 0 ? (node.loop + 1) % 2 : node.loop + 1;
        // Follows the change of the loop count and comes before the next render, since a sequence
        // would otherwise skip the parts it has marked done.
        node.LoopRestarted();
    }
    node.Render(node.loop, node.loopTime);
}

void TweenService::Finish(TweenNode& node, bool complete) {
    if (node.state == TweenNode::State::Done) {
        return;
    }
    if (complete) {
        node.state = TweenNode::State::Completing;
        RunTweenCallback(node.onComplete);
    }
    // Set after the callback, so options can still be changed from inside it. The node itself
    // stays alive until the sweep.
    node.state = TweenNode::State::Done;
    needSweep = true;
}

void TweenService::End(TweenNode& node, bool complete) {
    if (complete) {
        CompleteNow(node);
    } else {
        Finish(node, false);
    }
}

void TweenService::CompleteNow(TweenNode& node) {
    if (node.TargetGone()) {
        Finish(node, false);
        return;
    }
    // Completing: a callback fired on the way must not find this node again.
    node.state = TweenNode::State::Completing;
    node.delayDone = true;
    if (!node.started) {
        node.started = true;
        node.Begin();
    }
    // For a sequence this begins and ends the parts not yet done and fires their callbacks, since
    // it is shown at its full length.
    node.Render(node.loops > 0 ? node.loops - 1 : 0, node.LoopDuration());
    // Those callbacks may have destroyed a target, and then the sequence's own completion callback
    // is left out.
    if (node.state == TweenNode::State::Completing && !node.TargetGone()) {
        RunTweenCallback(node.onComplete);
    }
    node.state = TweenNode::State::Done;
    needSweep = true;
}

int TweenService::Kill(const TweenTarget& target, bool complete) {
    // Tweens without a target carry a null key, so a null search would match them.
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    int count = 0;
    WalkInOrder(
        [&](auto& pool, size_t i) {
            if (pool.setup[i].state == PooledState::Active && pool.setup[i].key == target.key) {
                ++count;
                End(pool, i, complete);
            }
        },
        [&](TweenNode& node) {
            // A sequence matches if one of its parts drives the target. It then ends as a whole
            // and adds 1 to the count.
            if (node.parent == nullptr && node.state == TweenNode::State::Active && node.Drives(target.key)) {
                ++count;
                End(node, complete);
            }
        });
    return count;
}

void TweenService::Kill(uint64_t id, bool complete) {
    // Outside a frame step this is the outermost Busy, so the tween is freed before the call
    // returns.
    Busy busy(*this);
    Edit(id, [&](auto& tween, size_t i) {
        if constexpr (IsPool<std::decay_t<decltype(tween)>>) {
            if (tween.setup[i].state == PooledState::Active) {
                End(tween, i, complete);
            }
        } else if (tween.parent == nullptr && tween.state == TweenNode::State::Active) {
            End(tween, complete);
        }
    });
}

int TweenService::Rewind(const TweenTarget& target) {
    if (target.key == nullptr) {
        return 0;
    }
    Busy busy(*this);
    // Collected first because the walk goes from oldest to newest and the undoing must go the
    // other way. If the older tween started at 0 and the newer at 4, writing 4 and then 0 leaves
    // the original 0.
    std::vector<uint64_t> found;
    WalkInOrder(
        [&](auto& pool, size_t i) {
            if (pool.setup[i].state == PooledState::Active && pool.setup[i].key == target.key) {
                found.push_back(IdOf(pool.setup[i].slot));
            }
        },
        [&](TweenNode& node) {
            if (node.parent == nullptr && node.state == TweenNode::State::Active && node.Drives(target.key)) {
                found.push_back(node.id);
            }
        });
    // Newest first, so the oldest tween's start value is the one that stays.
    int count = 0;
    for (auto id = found.rbegin(); id != found.rend(); ++id) {
        Edit(*id, [&](auto& tween, size_t i) {
            if constexpr (IsPool<std::decay_t<decltype(tween)>>) {
                // Checked again, since undoing one tween runs its writer, which may have ended
                // another on the list.
                if (tween.setup[i].state == PooledState::Active) {
                    ++count;
                    Rewind(tween, i);
                }
            } else if (tween.state == TweenNode::State::Active) {
                ++count;
                if (tween.started && !tween.TargetGone()) {
                    tween.Restore();
                }
                Finish(tween, false);
            }
        });
    }
    return count;
}

// Tweens still in their delay count, but one whose completion callback is running does not. Order
// is of no concern, so the arrays are scanned directly.
bool TweenService::IsTweening(const TweenTarget& target) const {
    if (target.key == nullptr) {
        return false;
    }
    bool found = false;
    pools->ForEach([&](const auto& pool) {
        found = found || std::any_of(pool.setup.begin(), pool.setup.end(), [&](const auto& setup) {
                    return setup.state == PooledState::Active && setup.key == target.key;
                });
    });
    return found || std::any_of(running.begin(), running.end(), [&](const TweenNode* node) {
               return node->parent == nullptr && node->state == TweenNode::State::Active &&
                      node->Drives(target.key);
           });
}

// With complete set, callbacks may start new tweens. The walk's fixed ends leave those running.
void TweenService::KillAll(bool complete) {
    Busy busy(*this);
    WalkInOrder(
        [&](auto& pool, size_t i) {
            if (pool.setup[i].state == PooledState::Active) {
                End(pool, i, complete);
            }
        },
        [&](TweenNode& node) {
            if (node.parent == nullptr && node.state == TweenNode::State::Active) {
                End(node, complete);
            }
        });
}

// A sequence counts as one, since its children have a parent. Tweens inside their completion
// callback are included, unlike in IsTweening.
int TweenService::activeCount() const {
    size_t count = 0;
    pools->ForEach([&](const auto& pool) {
        count +=
            static_cast<size_t>(std::count_if(pool.setup.begin(), pool.setup.end(), [](const auto& setup) {
                return setup.state == PooledState::Active || setup.state == PooledState::Completing;
            }));
    });
    count += static_cast<size_t>(std::count_if(running.begin(), running.end(), [](const TweenNode* node) {
        return node->parent == nullptr && node->state != TweenNode::State::Done;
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
    // Closes gaps while keeping creation order, which the walk depends on. With the second of
    // three entries done, the third moves from index 2 to 1, its slot is told, and both arrays
    // shrink to 2.
    for (size_t i = 0; i < pool.size(); ++i) {
        PooledSetup<T>& setup = pool.setup[i];
        if (setup.state == PooledState::Done || setup.state == PooledState::Placed) {
            // The slot of a placed tween now owns the node made from it, so freeing it here would
            // destroy a part of the sequence.
            if (setup.state == PooledState::Done) {
                FreeSlot(setup.slot);
            }
            // A tween killed without completing still holds its callback entry, which goes back
            // for reuse. For a handle of 0 this does nothing.
            pools->TakeCallback(setup.callback);
            continue;
        }
        // Skips moving an entry onto itself, which could empty its members.
        if (kept != i) {
            pool.run[kept] = std::move(pool.run[i]);
            pool.setup[kept] = std::move(setup);
        }
        slots[pool.setup[kept].slot].index = static_cast<uint32_t>(kept);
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
    // Nodes are freed after the list has been filtered, so it holds no pointer to one being
    // destroyed.
    std::vector<TweenNode*> ended;
    std::erase_if(running, [&](TweenNode* node) {
        // The node leaves this list but lives on in its slot until its sequence is freed.
        if (node->parent != nullptr) {
            return true; // now part of a sequence
        }
        if (node->state == TweenNode::State::Done) {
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
    // Children go first, while the parent's list of them still exists. Nested sequences are freed
    // the same way, and the children's handles go stale too.
    node.ForEachChild([this](TweenNode& child) { Free(child); });
    FreeSlot(SlotOf(node.id)); // last: this frees the node
}

// ---- Handles ----

// Calls edit(pool, index) for a pooled tween, edit(node, 0) for a node.
template <class F> void TweenService::Edit(uint64_t id, F&& edit) {
    // The callable has to compile for the four pools and for a node, which is why callers split on
    // IsPool. State is not checked here, so a tween that is over but not yet swept is passed on as
    // well.
    const Slot* slot = Resolve(id);
    if (slot == nullptr) {
        return;
    }
    const size_t i = slot->index;
    switch (slot->kind) {
    case Kind::Float:
        edit(pools->floats, i);
        break;
    case Kind::Vector:
        edit(pools->vectors, i);
        break;
    case Kind::Rotation:
        edit(pools->rotations, i);
        break;
    case Kind::Color:
        edit(pools->colors, i);
        break;
    case Kind::Node:
        edit(*slot->node, 0);
        break;
    case Kind::None:
        break;
    }
}

// Options may be set until the tween is over (a node also while it completes).
bool TweenService::IsActive(uint64_t id) const {
    const Slot* slot = Resolve(id);
    if (slot == nullptr) {
        return false;
    }
    const size_t i = slot->index;
    switch (slot->kind) {
    case Kind::Float:
        // Relies on the order of the states: Active and Completing come before Done and Placed.
        return pools->floats.setup[i].state <= PooledState::Completing;
    case Kind::Vector:
        return pools->vectors.setup[i].state <= PooledState::Completing;
    case Kind::Rotation:
        return pools->rotations.setup[i].state <= PooledState::Completing;
    case Kind::Color:
        return pools->colors.setup[i].state <= PooledState::Completing;
    case Kind::Node:
        return slot->node->state != TweenNode::State::Done;
    case Kind::None:
        break;
    }
    return false;
}

// Applies an option to a live tween: onNode(node) or onPooled(run, setup).
template <class OnNode, class OnPooled>
void TweenService::Configure(uint64_t id, OnNode&& onNode, OnPooled&& onPooled) {
    // A tween that is over keeps a valid id until the sweep, so resolving the id alone would not
    // be enough.
    if (!IsActive(id)) {
        return;
    }
    Edit(id, [&](auto& tween, size_t i) {
        if constexpr (IsPool<std::decay_t<decltype(tween)>>) {
            onPooled(tween.run[i], tween.setup[i]);
        } else {
            onNode(tween);
        }
    });
}

void TweenService::SetDelay(uint64_t id, float seconds) {
    // Negative delays count as none. Once the delay has run out, a new value has no effect.
    seconds = std::max(seconds, 0.0f);
    Configure(
        id, [&](TweenNode& node) { node.delay = seconds; },
        [&](auto&, auto& setup) { setup.delay = seconds; });
}

void TweenService::SetEase(uint64_t id, Ease ease) {
    Configure(
        id, [&](TweenNode& node) { node.ease = ease; }, [&](auto& run, auto&) { run.ease = ease; });
}

void TweenService::SetLoops(uint64_t id, int loops, LoopType type) {
    // Negative counts become -1, for endless, and 0 becomes 1.
    loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    Configure(
        id,
        [&](TweenNode& node) {
            node.loops = loops;
            node.loopType = type;
        },
        [&](auto& run, auto& setup) {
            setup.loops = loops;
            setup.loopType = type;
            // The tween may already be running: switching to yoyo during loop 1 turns it round at
            // once, and the fast path must know.
            run.flags = Backwards(type, setup.loop) ? run.flags | tweenflag::Backwards
                                                    : run.flags & ~tweenflag::Backwards;
        });
}

// Within a sequence the children's own setting is not used; they are shown at the sequence's time.
void TweenService::SetUnscaled(uint64_t id, bool unscaled) {
    Configure(
        id, [&](TweenNode& node) { node.unscaled = unscaled; },
        [&](auto& run, auto&) {
            run.flags = unscaled ? run.flags | tweenflag::Unscaled : run.flags & ~tweenflag::Unscaled;
        });
}

// For a pooled tween this has to be set before Begin, which works out the end value once.
void TweenService::SetRelative(uint64_t id, bool relative) {
    Configure(
        id, [&](TweenNode& node) { node.relative = relative; },
        [&](auto&, auto& setup) { setup.relative = relative; });
}

// One callback is kept, and a later one replaces it. Moving it in both lambdas is sound because
// Configure runs at most one of them.
void TweenService::SetOnComplete(uint64_t id, std::function<void()> callback) {
    Configure(
        id, [&](TweenNode& node) { node.onComplete = std::move(callback); },
        [&](auto&, auto& setup) {
            // The handle is the index plus 1, so 0 can mean none. An existing entry is overwritten
            // in place instead of using up a second one.
            if (setup.callback != 0) {
                pools->callbacks[setup.callback - 1] = std::move(callback);
            } else {
                setup.callback = pools->KeepCallback(std::move(callback));
            }
        });
}

SequenceNode* TweenService::FindSequence(uint64_t id) const {
    const Slot* slot = Resolve(id);
    // Returns null once the sequence is over, which makes late additions do nothing.
    if (slot == nullptr || slot->kind != Kind::Node || slot->node->state == TweenNode::State::Done) {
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
    // Held access is moved because the node becomes its sole owner. The pool entry is not to be
    // read or written through after this.
    ValueAccess<T> access{setup.read, run.write, std::move(setup.held)};
    auto node = std::make_unique<ValueTween<T>>(std::move(access), setup.end);
    node->target.key = setup.key;
    node->target.tracked = (run.flags & tweenflag::Tracked) != 0;
    node->target.life = std::move(run.life);
    node->duration = run.duration;
    node->delay = setup.delay;
    node->ease = run.ease;
    node->loops = setup.loops;
    node->loopType = setup.loopType;
    node->unscaled = (run.flags & tweenflag::Unscaled) != 0;
    node->relative = setup.relative;
    // Taking the callback also clears the handle, so Compact does not give the same entry back a
    // second time.
    node->onComplete = pools->TakeCallback(setup.callback);
    node->serial = run.serial;
    node->delayDone = setup.delayDone;
    node->delayElapsed = setup.delayElapsed;
    node->id = IdOf(setup.slot);
    setup.state = PooledState::Placed;
    // With the flags cleared, Step hands this leftover entry to Advance, which returns on the
    // Placed state.
    run.flags = 0;
    ++pool.ended;
    needSweep = true;
    return node;
}

void TweenService::Place(uint64_t sequenceId, uint64_t childId, SequencePlacement how, float at) {
    SequenceNode* sequence = FindSequence(sequenceId);
    const Slot* found = Resolve(childId);
    if (sequence == nullptr || found == nullptr) {
        return;
    }
    Slot& slot = slots[SlotOf(childId)];
    TweenNode* child = nullptr;
    Edit(childId, [&](auto& tween, size_t i) {
        if constexpr (IsPool<std::decay_t<decltype(tween)>>) {
            // A tween that has started or ended cannot be placed. The node branch also turns away
            // the sequence itself and tweens that already have a parent.
            if (tween.setup[i].state == PooledState::Active && !tween.setup[i].started) {
                // The slot takes ownership and its kind changes with it, so the same id now leads
                // to the node. The node is not added to the running list, which leaves its timing
                // to the sequence.
                slot.node = TakeNode(tween, i);
                slot.kind = Kind::Node;
                child = slot.node.get();
            }
        } else if (&tween != sequence && tween.parent == nullptr && !tween.started &&
                   tween.state == TweenNode::State::Active) {
            child = &tween;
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

// The two packs are deduced separately, one from the option's signature and one from the call, so
// arguments may convert. The handle is returned even when the service is gone, which keeps a chain
// of options working.
template <class Self>
template <class... Params, class... Args>
Self& TweenControl<Self>::Forward(void (TweenService::*option)(uint64_t, Params...), Args&&... args) {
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

TweenSequence& TweenSequence::Place(uint64_t child, SequencePlacement how, float at) {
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

TweenSequence& TweenSequence::Append(const TweenSequence& s) {
    return Place(s.id(), SequencePlacement::Append);
}

TweenSequence& TweenSequence::Join(const TweenSequence& s) {
    return Place(s.id(), SequencePlacement::Join);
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
