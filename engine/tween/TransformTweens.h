#pragma once
// Transform tweens that are more than a straight blend: jumps, punches and
// shakes.
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenNode.h"

#include <vector>

namespace engine {

enum class TransformChannel { Position, LocalPosition, LocalScale, LocalRotation };

// Arcs up and down `jumps` times while moving to the end point.
class JumpTween : public Tweener {
public:
    JumpTween(Transform& t, const Vec3& endValue, float height, int jumps, bool world);
    void Begin() override;
    void Restore() override;

protected:
    void Apply(float eased, float linear) override;

private:
    Vec3 Read() const;
    void Write(const Vec3& v) const;

    Transform* transform;
    Vec3 end, from{0}, to{0};
    float height;
    int jumps;
    bool world;
};

// Moves a transform channel around its start value by an offset that is
// zero at the end, so it ends exactly where it started.
class OffsetTween : public Tweener {
public:
    OffsetTween(Transform& t, TransformChannel channel) : transform(&t), channel(channel) {}
    void Begin() override;
    void Restore() override { WriteOffset(Vec3{0}); }

protected:
    // Euler degrees for rotations.
    void WriteOffset(const Vec3& offset) const;

    Transform* transform;
    TransformChannel channel;
    Vec3 fromVector{0};
    Quat fromRotation = math::Identity;
};

// Springs away along a vector and settles back.
class PunchTween : public OffsetTween {
public:
    PunchTween(Transform& t, TransformChannel channel, const Vec3& punch, int vibrato, float elasticity);

protected:
    void Apply(float eased, float linear) override;

private:
    Vec3 punch;
    int vibrato;
    float elasticity;
};

// Random jitter around the start value.
class ShakeTween : public OffsetTween {
public:
    ShakeTween(Transform& t, TransformChannel channel, const Vec3& strength, int vibrato, float randomness,
               bool fadeOut, RandomSource& random);
    void Begin() override;

protected:
    void Apply(float eased, float linear) override;

private:
    Vec3 strength;
    int vibrato;
    float randomness;
    bool fadeOut;
    RandomSource* random;
    std::vector<Vec3> points; // offsets; first and last are zero
};

// The offset of a punch at progress t: vibrato swings, overshooting
// backwards by `elasticity`, decaying to exactly zero at t = 1.
float PunchCurve(float t, int vibrato, float elasticity);

} // namespace engine
