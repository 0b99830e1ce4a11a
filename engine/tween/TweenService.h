#pragma once
// Runs every tween of the world once per frame, after the routines, on
// scaled or real time as each tween asks; answers per-target questions.
// Tweens of one value (moves, scales, turns, fades, colours, fills, any To)
// live in a pool per value type; sequences and the special tweens (jumps,
// punches, shakes) are nodes, and so is a pooled tween once a sequence takes
// it. Whatever their storage, tweens are stepped in the order they were made.
#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/core/SlotTable.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Graphic;
class Image;
class MeshRenderer;
struct TweenPools;
template <class T> struct TweenPool;

class TweenService : public Service {
public:
    explicit TweenService(World& world);
    ~TweenService() override;

    void FrameStep() override;
    // The scene's objects are about to go: their tweens end without callbacks.
    void SceneUnloading() override { KillAll(false); }

    // Moves, world or local, whole vector or one axis.
    Tween Move(Transform& t, const Vec3& end, float duration);
    Tween MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, true); }
    Tween MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, true); }
    Tween MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, true); }
    Tween LocalMove(Transform& t, const Vec3& end, float duration);
    Tween LocalMoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration, false); }
    Tween LocalMoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration, false); }
    Tween LocalMoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration, false); }
    // Arcs `jumps` times, `height` high, while moving to the end point.
    Tween Jump(Transform& t, const Vec3& end, float height, int jumps, float duration);
    Tween LocalJump(Transform& t, const Vec3& end, float height, int jumps, float duration);

    Tween Scale(Transform& t, const Vec3& end, float duration);
    Tween Scale(Transform& t, float uniformEnd, float duration) {
        return Scale(t, Vec3{uniformEnd}, duration);
    }

    // Shortest path; Euler ends are degrees.
    Tween Rotate(Transform& t, const Vec3& eulerEnd, float duration);
    Tween Rotate(Transform& t, const Quat& end, float duration);
    Tween LocalRotate(Transform& t, const Vec3& eulerEnd, float duration);
    Tween LocalRotate(Transform& t, const Quat& end, float duration);

    // Punches: vibrato swings, elasticity 0..1 is how far they swing back;
    // each ends exactly at its start value. They keep their own curve.
    Tween PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    Tween PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween PunchRotation(Transform& t, const Vec3& punchDegrees, float duration, int vibrato = 10,
                        float elasticity = 1);
    // Shakes: strength per axis, vibrato swings per second, randomness in
    // degrees (0..180), optional fade-out; each ends where it started.
    Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);
    Tween ShakeRotation(Transform& t, float duration, const Vec3& strengthDegrees, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);

    // Colours, alphas and fills of UI images and labels, and a renderer's
    // own material colour. Graphics are images and text labels.
    Tween Color(Graphic& graphic, const engine::Color& end, float duration);
    Tween Fade(Graphic& graphic, float alpha, float duration);
    Tween FillAmount(Image& image, float end, float duration);
    Tween Color(MeshRenderer& renderer, const engine::Color& end, float duration);

    // Any float, vector or colour through accessors (the getter's type is the
    // value's). `owner` keys per-target queries; when it is an object or
    // transform, its destruction ends the tween. Lambdas capturing one pointer
    // or reference are kept in place; other accessors cost an allocation.
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    Tween To(Get get, Set set, const std::type_identity_t<T>& end, float duration, TweenTarget owner = {}) {
        static_assert(IsTweenValue<T> && !std::is_same_v<T, Quat>, "To drives floats, vectors and colours");
        return Start(ValueAccess<T>::Of(std::move(get), std::move(set)), end, duration, std::move(owner));
    }

    TweenSequence Sequence();

    // Per target, matched exactly: a transform's tweens belong to the
    // Transform, not to its object or components. Each returns how many
    // tweens it touched; a sequence counts as one and is touched when any of
    // its tweens drives the target. Kill without complete fires no callback;
    // with it, tweens jump to their ends and fire their callbacks.
    int Kill(const TweenTarget& target, bool complete = false);
    // Targets go back to the values they had when those tweens started, and
    // the tweens end without callbacks.
    int Rewind(const TweenTarget& target);
    // Also true while a tween waits out its delay.
    bool IsTweening(const TweenTarget& target) const;
    void KillAll(bool complete = false);
    // Tweens and sequences not yet over (parts of sequences not counted).
    int activeCount() const;

    // For handles: each does nothing once the tween is over.
    bool IsActive(TweenHandle id) const;
    void SetDelay(TweenHandle id, float seconds);
    void SetEase(TweenHandle id, Ease ease);
    void SetLoops(TweenHandle id, int loops, LoopType type);
    void SetUnscaled(TweenHandle id, bool unscaled);
    void SetRelative(TweenHandle id, bool relative);
    void SetOnComplete(TweenHandle id, std::function<void()> callback);
    void Kill(TweenHandle id, bool complete);
    // Puts a tween that has not started, and is in no sequence, on the
    // sequence's timeline.
    void Place(TweenHandle sequenceId, TweenHandle childId, SequencePlacement how, float at = 0);
    SequenceNode* FindSequence(TweenHandle id) const;

private:
    enum class Kind : uint8_t { None, Float, Vector, Rotation, Color, Node };
    struct Slot {
        Kind kind = Kind::None;
        uint32_t index = 0;              // in its pool
        std::unique_ptr<TweenNode> node; // Kind::Node
    };
    class OrderedWalk;
    template <class T> static constexpr Kind KindOf();

    template <class T> Tween Start(ValueAccess<T> access, const T& end, float duration, TweenTarget target);
    Tween Make(std::unique_ptr<TweenNode> node, float duration, TweenTarget target);
    template <int Axis> Tween MoveAxis(Transform& t, float end, float duration, bool world);
    Tween MoveAxis(Transform& t, int axis, float end, float duration, bool world);
    Tween AddNode(std::unique_ptr<TweenNode> node);
    // Each calls its function with a reference to one tween, pooled or a
    // node, through which the clock below runs both kinds alike.
    template <class F> void Edit(TweenHandle id, F&& edit) const;
    template <class F> void Configure(TweenHandle id, F&& option);
    template <class F> void WalkInOrder(F&& visit);

    template <class T> void Step(TweenPool<T>& pool, size_t i, float scaled, float real);
    template <class R> void Advance(R r, float dt);
    template <class R> void StartOnce(R r);
    template <class R> void Finish(R r, bool complete);
    template <class R> void MarkDone(R r);
    template <class R> void CompleteNow(R r);
    template <class R> void End(R r, bool complete);
    template <class R> void RewindOne(R r);
    template <class T> std::unique_ptr<TweenNode> TakeNode(TweenPool<T>& pool, size_t i);
    template <class T> void Compact(TweenPool<T>& pool);

    void Sweep();
    void Free(TweenNode& node);

    std::unique_ptr<TweenPools> pools;
    SlotTable<Tween, Slot> slots;
    std::vector<TweenNode*> running; // nodes at top level, in creation order
    uint64_t nextSerial = 1;
    std::shared_ptr<const void> life = std::make_shared<int>(0);
    // Nodes end at once but are freed only when the outermost operation is
    // over, so a callback that kills tweens never frees a node being walked.
    class Busy;
    int busyDepth = 0;
    bool needSweep = false;
};

// The current world's tween service.
TweenService& Tweens();

} // namespace engine
