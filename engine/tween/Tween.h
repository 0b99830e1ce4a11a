#pragma once
// Handles to running tweens and sequences. A handle is a slot handle into the
// tween service, so it never dangles: once its tween is over (or the service is
// gone) every call on it does nothing.
#include "engine/tween/TweenNode.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class TweenService;

// Where a sequence puts a tween: after everything, alongside the last
// appended one, or at a time.
enum class SequencePlacement { Append, Join, Insert };

template <class Self> class TweenControl {
public:
    TweenControl() = default;
    TweenControl(TweenService& service, TweenHandle id, std::weak_ptr<const void> serviceLife)
        : owner(&service), tweenId(id), life(std::move(serviceLife)) {}

    TweenHandle id() const { return tweenId; }
    // Not yet completed or killed (true during the delay).
    bool IsActive() const;

    Self& SetDelay(float seconds);
    Self& SetEase(Ease ease);
    // loops = -1 repeats forever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on real time, unaffected by the time scale.
    Self& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    Self& SetRelative(bool value = true);
    Self& OnComplete(std::function<void()> callback);

    // Stops it; with complete it jumps to the end and fires its callbacks.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    // The service while it exists.
    TweenService* Service() const { return owner != nullptr && !life.expired() ? owner : nullptr; }
    Self& self() { return static_cast<Self&>(*this); }
    // Calls the service's option for this tween, if the service exists.
    template <class... Params, class... Args>
    Self& Forward(void (TweenService::*option)(TweenHandle, Params...), Args&&... args);

    TweenService* owner = nullptr;
    TweenHandle tweenId;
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

private:
    TweenSequence& Place(TweenHandle child, SequencePlacement how, float at = 0);
    SequenceNode* Sequence() const;
};

} // namespace engine
