#pragma once
// How a tween reads and writes its one value, and how values blend. An
// accessor is a plain function plus an in-place copy of the caller's lambda
// when that lambda is a small, trivially copyable one (a captured pointer or
// reference), so the common tweens need no allocation; any other accessor is
// held on the heap.
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <new>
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

// The value shown at eased progress; the end value exactly at 1.
template <class T> T At(const T& from, const T& to, float eased) {
    return eased == 1.0f ? to : Mix(from, to, eased);
}
} // namespace tweenmath

// The values tweens drive.
template <class T>
constexpr bool IsTweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vec3> ||
                              std::is_same_v<T, Quat> || std::is_same_v<T, Color>;

// Floats by value, so a float setter taking a float is called as it is.
template <class T> using TweenArg = std::conditional_t<std::is_same_v<T, float>, float, const T&>;

// Room for a lambda that captures one pointer or reference.
struct AccessorStore {
    alignas(void*) unsigned char bytes[sizeof(void*)];

    template <class F> F& As() { return *std::launder(reinterpret_cast<F*>(bytes)); }
};

// Kept in place: copied bytewise when pools move, called as const (a mutable
// lambda's state would be lost on a copy).
template <class F, class... Args>
constexpr bool
    FitsAccessorStore = std::is_trivially_copyable_v<F> && sizeof(F) <= sizeof(AccessorStore) &&
                        alignof(F) <= alignof(AccessorStore) && std::is_invocable_v<const F&, Args...>;

template <class T> struct ValueWriter {
    void (*call)(AccessorStore&, TweenArg<T>) = nullptr;
    AccessorStore store{};

    // On a copy: a setter may start tweens, which may move the pool it lives in.
    void operator()(TweenArg<T> value) const {
        AccessorStore copy = store;
        call(copy, value);
    }
};

template <class T> struct ValueReader {
    T (*call)(AccessorStore&) = nullptr;
    AccessorStore store{};

    T operator()() const {
        AccessorStore copy = store;
        return call(copy);
    }
};

// Accessors that do not fit in place.
template <class T> struct HeldAccess {
    std::function<T()> get;
    std::function<void(TweenArg<T>)> set;
};

template <class T> struct ValueAccess {
    ValueReader<T> read;
    ValueWriter<T> write;
    std::unique_ptr<HeldAccess<T>> held; // owns what read and write point at, if anything

    template <class Get, class Set> static ValueAccess Of(Get get, Set set) {
        ValueAccess access;
        if constexpr (FitsAccessorStore<Get> && FitsAccessorStore<Set, TweenArg<T>>) {
            new (access.read.store.bytes) Get(std::move(get));
            new (access.write.store.bytes) Set(std::move(set));
            access.read.call = [](AccessorStore& s) -> T { return std::as_const(s.As<Get>())(); };
            access.write.call = [](AccessorStore& s, TweenArg<T> v) { std::as_const(s.As<Set>())(v); };
        } else {
            access.held = std::make_unique<HeldAccess<T>>(HeldAccess<T>{std::move(get), std::move(set)});
            HeldAccess<T>* held = access.held.get();
            new (access.read.store.bytes) HeldAccess<T>*(held);
            new (access.write.store.bytes) HeldAccess<T>*(held);
            access.read.call = [](AccessorStore& s) -> T { return s.As<HeldAccess<T>*>()->get(); };
            access.write.call = [](AccessorStore& s, TweenArg<T> v) { s.As<HeldAccess<T>*>()->set(v); };
        }
        return access;
    }
};

} // namespace engine
