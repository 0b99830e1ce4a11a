#pragma once
// Storage of the common tweens, those that drive one value from its start to
// an end: one pool per value type (floats, vectors, rotations, colours), each
// two parallel arrays in creation order, one with what the per-frame loop
// reads, one with what is needed only to start, end or answer a query.
// Completion callbacks are kept apart, only for the tweens that have one.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/ValueAccess.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class T> struct PooledTween {
    uint64_t serial = 0; // creation order among all tweens
    TweenClock clock;
    T from{};
    T to{};
    ValueWriter<T> write;
    std::weak_ptr<const void> life;

    bool TargetGone() const { return (clock.flags & tweenflag::Tracked) != 0 && life.expired(); }
};

template <class T> struct PooledSetup {
    T end{};
    ValueReader<T> read;
    std::unique_ptr<HeldAccess<T>> held;
    const void* key = nullptr;
    uint32_t slot = 0;
    uint32_t callback = 0; // 1 + index into the callbacks; 0: none
    TweenTiming timing;
};

template <class T> struct TweenPool {
    std::vector<PooledTween<T>> run;
    std::vector<PooledSetup<T>> setup;
    size_t ended = 0; // Done or Placed, not yet swept

    size_t size() const { return run.size(); }
};

struct TweenPools {
    TweenPool<float> floats;
    TweenPool<Vec3> vectors;
    TweenPool<Quat> rotations;
    TweenPool<Color> colors;
    std::vector<std::function<void()>> callbacks;
    std::vector<uint32_t> freeCallbacks;

    template <class T> TweenPool<T>& Of() {
        if constexpr (std::is_same_v<T, float>) {
            return floats;
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return vectors;
        } else if constexpr (std::is_same_v<T, Quat>) {
            return rotations;
        } else {
            return colors;
        }
    }
    template <class F> void ForEach(F&& f) {
        f(floats);
        f(vectors);
        f(rotations);
        f(colors);
    }

    uint32_t KeepCallback(std::function<void()> callback) {
        uint32_t index;
        if (!freeCallbacks.empty()) {
            index = freeCallbacks.back();
            freeCallbacks.pop_back();
            callbacks[index] = std::move(callback);
        } else {
            index = static_cast<uint32_t>(callbacks.size());
            callbacks.push_back(std::move(callback));
        }
        return index + 1;
    }
    // Moved out, so the table may grow while it runs.
    std::function<void()> TakeCallback(uint32_t& handle) {
        if (handle == 0) {
            return {};
        }
        std::function<void()> callback = std::move(callbacks[handle - 1]);
        callbacks[handle - 1] = nullptr;
        freeCallbacks.push_back(handle - 1);
        handle = 0;
        return callback;
    }
};

} // namespace engine
