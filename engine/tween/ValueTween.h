#pragma once
// A value tween placed in a sequence: the node form of a pooled tween, with
// the same accessors and blend.
#include "engine/tween/TweenNode.h"
#include "engine/tween/ValueAccess.h"

#include <utility>

namespace engine {

template <class T> class ValueTween : public Tweener {
public:
    ValueTween(ValueAccess<T> access, const T& endValue) : access(std::move(access)), end(endValue) {}

    void Begin() override {
        from = access.read();
        to = timing.relative ? tweenmath::Offset(from, end) : end;
    }
    void Restore() override { access.write(from); }

protected:
    void Apply(float eased, float) override { access.write(tweenmath::At(from, to, eased)); }

private:
    ValueAccess<T> access;
    T end;
    T from{};
    T to{};
};

} // namespace engine
