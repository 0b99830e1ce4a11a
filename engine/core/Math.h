#pragma once
// Vector and rotation helpers with the usual game-engine meaning: y is up,
// +z is forward, +x is right, Euler angles are degrees applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float Epsilon = 1e-5f;

inline const Vec3 Forward{0, 0, 1};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Right{1, 0, 0};
inline const Quat Identity{1, 0, 0, 0};

Quat Euler(const Vec3& degrees);
Vec3 EulerAngles(const Quat& q); // each angle in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
float Angle(const Quat& a, const Quat& b); // degrees
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat Slerp(const Quat& a, const Quat& b, float t); // t clamped to 0..1
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
float Clamp01(float v);
Vec3 Normalized(const Vec3& v); // zero for a vector shorter than Epsilon
bool Approximately(const Vec3& a, const Vec3& b, float tolerance = 1e-4f);

} // namespace math
} // namespace engine
