#pragma once
// Handles to running tweens and sequences. A handle is an id into the tween
// service, so it never dangles: once its tween is over (or the service is
// gone) every call on it does nothing.
#include "engine/tween/TweenNode.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class TweenService;

template <class Self> class TweenControl {
public:
    TweenControl() = default;
    TweenControl(TweenService& service, uint64_t id, std::weak_ptr<const void> serviceLife)
        : owner(&service), tweenId(id), life(std::move(serviceLife)) {}

    uint64_t id() const { return tweenId; }
    // Not yet completed or killed (true during the delay).
    bool IsActive() const { return Node() != nullptr; }

    Self& SetDelay(float seconds) {
        return Set([&](TweenNode& n) { n.delay = seconds > 0 ? seconds : 0; });
    }
    Self& SetEase(Ease ease) {
        return Set([&](TweenNode& n) { n.ease = ease; });
    }
    // loops = -1 repeats forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Set([&](TweenNode& n) {
            n.loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            n.loopType = type;
        });
    }
    // true: runs on real time, unaffected by the time scale.
    Self& SetUpdate(bool unscaledTime) {
        return Set([&](TweenNode& n) { n.unscaled = unscaledTime; });
    }
    // The end value is an offset from the start value.
    Self& SetRelative(bool value = true) {
        return Set([&](TweenNode& n) { n.relative = value; });
    }
    Self& OnComplete(std::function<void()> callback) {
        return Set([&](TweenNode& n) { n.onComplete = std::move(callback); });
    }

    // Stops it; with complete it jumps to the end and fires its callbacks.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    TweenNode* Node() const;

protected:
    Self& Set(const std::function<void(TweenNode&)>& f) {
        if (TweenNode* n = Node()) {
            f(*n);
        }
        return static_cast<Self&>(*this);
    }
    TweenService* owner = nullptr;
    uint64_t tweenId = 0;
    std::weak_ptr<const void> life;
};

class Tween : public TweenControl<Tween> {
public:
    using TweenControl::TweenControl;
};

class TweenSequence : public TweenControl<TweenSequence> {
public:
    using TweenControl::TweenControl;

    // After everything placed so far.
    TweenSequence& Append(const Tween& t);
    // Alongside the last appended tween.
    TweenSequence& Join(const Tween& t);
    // At a time from the sequence's start.
    TweenSequence& Insert(float at, const Tween& t);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& PrependInterval(float seconds);
    // Sequences nest like tweens.
    TweenSequence& Append(const TweenSequence& s);
    TweenSequence& Join(const TweenSequence& s);

private:
    SequenceNode* Sequence() const;
    TweenNode* Adoptable(TweenNode* child) const;
};

} // namespace engine
