#pragma once
// A tween of one value read and written through accessors: positions,
// scales, rotations, colours, alphas, fill amounts, any float.
#include "engine/core/Math.h"
#include "engine/tween/TweenNode.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace tweenmath {
inline float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}
inline Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// Shortest path; not clamped, so overshooting eases overshoot the turn too.
inline Quat Mix(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

inline float Offset(float from, float by) {
    return from + by;
}
inline Vec3 Offset(const Vec3& from, const Vec3& by) {
    return from + by;
}
inline Color Offset(const Color& from, const Color& by) {
    return {from.r + by.r, from.g + by.g, from.b + by.b, from.a + by.a};
}
inline Quat Offset(const Quat& from, const Quat& by) {
    return glm::normalize(from * by);
}
} // namespace tweenmath

template <class T> class ValueTween : public Tweener {
public:
    using Getter = std::function<T()>;
    // Floats by value, so the float form of To keeps the caller's setter as it is.
    using Setter = std::function<void(std::conditional_t<std::is_same_v<T, float>, float, const T&>)>;

    ValueTween(Getter get, Setter set, T endValue)
        : get(std::move(get)), set(std::move(set)), end(endValue) {}

    void Begin() override {
        from = get();
        to = relative ? tweenmath::Offset(from, end) : end;
    }
    void Restore() override { set(from); }

protected:
    void Apply(float eased, float) override { set(eased == 1.0f ? to : tweenmath::Mix(from, to, eased)); }

private:
    Getter get;
    Setter set;
    T end;
    T from{};
    T to{};
};

} // namespace engine
