#pragma once
// The tween engine's building blocks: a node with timing options, value
// tweens that drive one property from its start value to an end value, and
// sequences that place other nodes on a timeline.
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Tween;
// Names one tween or sequence in its service, pooled or a node.
using TweenHandle = Handle<Tween>;

enum class LoopType { Restart, Yoyo };

// Time steps accumulate in floats; this much short of an end counts as the end.
inline constexpr float TweenEndTolerance = 1e-5f;

// Plain progress 0..1 of a loop at `time`, turned round on a yoyo's way back.
inline float LoopProgress(float time, float duration, bool backwards) {
    float linear = duration > 0 ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
    if (duration > 0 && time >= duration - TweenEndTolerance) {
        linear = 1;
    }
    return backwards ? 1 - linear : linear;
}

// Where a tween is in its life. Placed: a pooled tween handed to a
// sequence, which now runs it as a node.
enum class TweenState : uint8_t { Active, Completing, Done, Placed };

namespace tweenflag {
constexpr uint8_t Playing = 1; // started and running: the frame loop may step it
constexpr uint8_t Unscaled = 2;
constexpr uint8_t Backwards = 4; // on a yoyo's way back
constexpr uint8_t Tracked = 8;   // its target's destruction ends it
} // namespace tweenflag

// What a frame reads of every tween: the clock of the current loop and how
// it maps to progress. Pooled tweens keep it in their hot array.
struct TweenClock {
    float time = 0; // into the current loop
    float duration = 0;
    Ease ease = Ease::OutQuad;
    uint8_t flags = 0;
};

// The rest of a tween's timing and options, read only to start, loop or end.
struct TweenTiming {
    float delay = 0;
    float delayElapsed = 0;
    int loops = 1; // -1: endless
    int loop = 0;
    LoopType loopType = LoopType::Restart;
    TweenState state = TweenState::Active;
    bool relative = false;
    bool started = false;
    bool delayDone = false;
};

inline bool IsBackwards(LoopType type, int loop) {
    return type == LoopType::Yoyo && loop % 2 == 1;
}

class TweenNode {
public:
    TweenNode() = default;
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode() = default;

    // Nodes come from blocks of same-sized slots that are reused, not from
    // the heap one by one: thousands of short tweens start every few seconds.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    TweenTarget target;
    TweenClock clock;
    TweenTiming timing;
    std::function<void()> onComplete;

    TweenHandle id;
    uint64_t serial = 0;         // creation order among all tweens
    TweenNode* parent = nullptr; // the sequence that holds this node

    // One loop's length.
    virtual float LoopDuration() const { return clock.duration; }
    // Length inside a sequence: finite loops count, endless ones play once.
    float PlacedDuration() const {
        return LoopDuration() * static_cast<float>(timing.loops > 1 ? timing.loops : 1);
    }
    // Reads the start values; called once, after the delay.
    virtual void Begin() {}
    // Shows loop `loopIndex` at `time` (0..LoopDuration()).
    virtual void Render(int loopIndex, float time) = 0;
    // Called when a restart loop begins again.
    virtual void LoopRestarted() {}
    // Puts the targets back to the values read by Begin.
    virtual void Restore() {}
    virtual bool Drives(const void* key) const { return key != nullptr && target.key == key; }
    virtual bool TargetGone() const { return target.gone(); }
    virtual void ForEachChild(const std::function<void(TweenNode&)>&) {}

    // Shows the node at `time` since its placement start (loops included).
    void RenderPlaced(float time);
    // Starts it (reads its start values) unless it has started already.
    void StartOnce() {
        if (!timing.started) {
            timing.started = true;
            Begin();
        }
    }
};

// Runs a callback, logging instead of propagating anything it throws.
void RunTweenCallback(const std::function<void()>& callback);

// A node that drives values: maps its time to eased progress.
class Tweener : public TweenNode {
public:
    void Render(int loopIndex, float time) final;

protected:
    // eased: the eased progress (may overshoot 0..1); linear: plain progress.
    virtual void Apply(float eased, float linear) = 0;
};

class SequenceNode : public TweenNode {
public:
    SequenceNode() { clock.ease = Ease::Linear; }

    void Append(TweenNode& child);
    void Join(TweenNode& child);
    void Insert(float at, TweenNode& child);
    void AppendCallback(std::function<void()> callback);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);

    float LoopDuration() const override { return end; }
    void Render(int loopIndex, float time) override;
    void LoopRestarted() override;
    void Restore() override;
    bool Drives(const void* key) const override;
    bool TargetGone() const override;
    void ForEachChild(const std::function<void(TweenNode&)>& f) override;

private:
    struct Part {
        float at = 0;
        TweenNode* child = nullptr;
        std::function<void()> callback;
        bool done = false;
    };
    void Place(float at, TweenNode& child);
    void SortParts();
    bool Stopped() const;

    std::vector<Part> parts;
    float end = 0;
    float lastAppendAt = 0;
    bool sorted = true;
};

} // namespace engine
