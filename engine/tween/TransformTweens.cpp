#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

constexpr float Pi = std::numbers::pi_v<float>;

JumpTween::JumpTween(Transform& t, const Vec3& endValue, float height, int jumps, bool world)
    : transform(&t), end(endValue), height(height), jumps(std::max(jumps, 1)), world(world) {}

Vec3 JumpTween::Read() const {
    return world ? transform->position() : transform->localPosition();
}

void JumpTween::Write(const Vec3& v) const {
    if (world) {
        transform->SetPosition(v);
    } else {
        transform->SetLocalPosition(v);
    }
}

void JumpTween::Begin() {
    from = Read();
    to = timing.relative ? from + end : end;
}

void JumpTween::Restore() {
    Write(from);
}

void JumpTween::Apply(float eased, float linear) {
    // Writes the target itself, so the landing is free of rounding from the sums below.
    if (linear >= 1) {
        Write(to);
        return;
    }
    Vec3 p = from + (to - from) * eased;
    const float phase = linear * static_cast<float>(jumps);
    const float u = phase - std::floor(phase);
    // The arc is a parabola, 0 at both ends of a hop and 1 in its middle. With 2 jumps and linear
    // 0.25, phase and u are 0.5 and the full height is added; at linear 0.5, u is back to 0.
    // Linear time drives it, so hops last equally long whatever the ease.
    p.y += height * 4 * u * (1 - u);
    Write(p);
}

float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) {
        return 0;
    }
    // Makes vibrato full cycles that fade linearly, with elasticity scaling the backward halves.
    // For vibrato 1 and elasticity 0.5, t 0.25 gives 1 * 0.75 = 0.75 and t 0.75 gives -0.5 * 0.25
    // = -0.125.
    float swing = std::sin(2 * Pi * static_cast<float>(std::max(vibrato, 1)) * t);
    if (swing < 0) {
        swing *= std::clamp(elasticity, 0.0f, 1.0f);
    }
    return swing * (1 - t);
}

namespace {

Vec3 ReadVector(const Transform& t, TransformChannel c) {
    return c == TransformChannel::LocalScale ? t.localScale() : t.localPosition();
}

void WriteVector(Transform& t, TransformChannel c, const Vec3& v) {
    if (c == TransformChannel::LocalScale) {
        t.SetLocalScale(v);
    } else {
        t.SetLocalPosition(v);
    }
}

} // namespace

void OffsetTween::Begin() {
    // For the rotation channel this reads the position, which WriteOffset then leaves unused.
    fromVector = ReadVector(*transform, channel);
    fromRotation = transform->localRotation();
}

void OffsetTween::WriteOffset(const Vec3& offset) const {
    if (channel == TransformChannel::LocalRotation) {
        // A zero offset writes the captured rotation itself, so the tween ends exactly where it
        // started.
        transform->SetLocalRotation(offset == Vec3{0} ? fromRotation : fromRotation * math::Euler(offset));
    } else {
        WriteVector(*transform, channel, fromVector + offset);
    }
}

PunchTween::PunchTween(Transform& t, TransformChannel channel, const Vec3& punch, int vibrato,
                       float elasticity)
    : OffsetTween(t, channel), punch(punch), vibrato(vibrato), elasticity(elasticity) {}

void PunchTween::Apply(float, float linear) {
    // Punches keep their own spring shape whatever the ease.
    WriteOffset(linear >= 1 ? Vec3{0} : punch * PunchCurve(linear, vibrato, elasticity));
}

ShakeTween::ShakeTween(Transform& t, TransformChannel channel, const Vec3& strength, int vibrato,
                       float randomness, bool fadeOut, RandomSource& random)
    : OffsetTween(t, channel), strength(strength), vibrato(std::max(vibrato, 1)),
      randomness(std::clamp(randomness, 0.0f, 180.0f)), fadeOut(fadeOut), random(&random) {}

void ShakeTween::Begin() {
    OffsetTween::Begin();
    // vibrato is swings per second; a shake always swings at least twice.
    const int swings =
        std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * clock.duration)));
    points.assign(1, Vec3{0});
    Vec3 direction = math::Normalized(
        Vec3{random->Range(-1.0f, 1.0f), random->Range(-1.0f, 1.0f), random->Range(-1.0f, 1.0f)});
    if (direction == Vec3{0}) {
        direction = math::Up;
    }
    for (int i = 1; i < swings; ++i) {
        // Swing back roughly opposite, off by up to `randomness` degrees.
        const Vec3 axis = math::Normalized(
            Vec3{random->Range(-1.0f, 1.0f), random->Range(-1.0f, 1.0f), random->Range(-1.0f, 1.0f)});
        const float angle = random->Range(-randomness, randomness);
        direction = -direction;
        if (axis != Vec3{0}) {
            direction = math::AngleAxis(angle, axis) * direction;
        }
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(swings) : 1;
        points.push_back(direction * strength * fade);
    }
    points.push_back(Vec3{0});
}

void ShakeTween::Apply(float, float linear) {
    // Fewer than two points form no segment, and the unsigned subtractions below would wrap
    // around.
    if (linear >= 1 || points.size() < 2) {
        WriteOffset(Vec3{0});
        return;
    }
    const float segments = static_cast<float>(points.size() - 1);
    const float scaled = std::clamp(linear, 0.0f, 1.0f) * segments;
    // With 5 segments and linear 0.5, scaled is 2.5, so i is 2 and f is 0.5, halfway between
    // points 2 and 3. The cap keeps i + 1 in range if the product rounds up to 5.
    const size_t i = std::min(static_cast<size_t>(scaled), points.size() - 2);
    const float f = scaled - static_cast<float>(i);
    WriteOffset(points[i] + (points[i + 1] - points[i]) * f);
}

} // namespace engine
