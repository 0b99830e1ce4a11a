#pragma once
// Runs every tween of the world once per frame, after the routines, on
// scaled or real time as each tween asks; answers per-target questions.
#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Graphic;
class Image;
class MeshRenderer;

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
    Tween Fade(MeshRenderer& renderer, float alpha, float duration);

    // Any value through accessors. `owner` keys per-target queries; when it
    // is an object or transform, its destruction ends the tween.
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
             TweenTarget owner = {});
    Tween To(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& end, float duration,
             TweenTarget owner = {});
    Tween To(std::function<engine::Color()> get, std::function<void(const engine::Color&)> set,
             const engine::Color& end, float duration, TweenTarget owner = {});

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

    // For handles.
    TweenNode* Find(uint64_t id) const;
    void Kill(uint64_t id, bool complete);

private:
    Tween Make(std::unique_ptr<TweenNode> node, float duration, const TweenTarget& target);
    Tween MoveAxis(Transform& t, int axis, float end, float duration, bool world);
    Tween Adopt(std::unique_ptr<TweenNode> node);
    void Advance(TweenNode& node, float dt);
    void Finish(TweenNode& node, bool complete);
    void CompleteNow(TweenNode& node);
    void Sweep();
    void Free(TweenNode& node);

    std::vector<std::unique_ptr<TweenNode>> slots;
    std::vector<uint32_t> generations;
    std::vector<uint32_t> freeSlots;
    std::vector<TweenNode*> running; // top level, in creation order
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
