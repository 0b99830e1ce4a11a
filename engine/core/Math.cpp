#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace math {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), Normalized(axis));
}

Quat Euler(const Vec3& d) {
    // z first, then x, then y (world axes).
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

static float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 after the addition. Values within 1e-4
    // of 360 turn into 0, so rounding noise does not show as a full turn.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) {
        r += 360.0f;
    }
    if (r >= 360.0f - 1e-4f) {
        r = 0;
    }
    return r;
}

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The clamp above keeps asin from returning NaN. x lies in -90 to 90 before wrapping, so a
    // pitch of -30 reads back as 330.
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    // Past about 89.2 degrees of pitch, y and z turn about nearly the same axis and cannot be told
    // apart. The other branch sets z to 0 and gives the whole turn to y.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (glm::length(f) < Epsilon) {
        return Identity;
    }
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < Epsilon) {
        // Looking straight along up: pick any right vector.
        r = glm::cross(std::abs(f.x) < 0.9f ? Right : Forward, f);
    }
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u is one too. As matrix columns, r, u and f are
    // where Right, Up and Forward end up.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value. The cutoff below makes angles
    // under roughly 0.16 degrees count as 0.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat bb = b;
    if (glm::dot(a, b) < 0) {
        bb = -b; // shortest path
    }
    return glm::normalize(glm::slerp(a, bb, t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero. Otherwise the step is a fraction of the arc: 90 degrees apart with
    // a limit of 30 gives t = 1/3.
    if (angle <= Epsilon) {
        return to;
    }
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    // Landing on the target prevents overshoot, and the Epsilon test prevents a division by zero.
    if (dist <= maxDistanceDelta || dist < Epsilon) {
        return target;
    }
    return current + delta / dist * maxDistanceDelta;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Vec3 Normalized(const Vec3& v) {
    const float len = glm::length(v);
    return len < Epsilon ? Vec3(0) : v / len;
}

bool Approximately(const Vec3& a, const Vec3& b, float tolerance) {
    return glm::length(a - b) <= tolerance;
}

} // namespace math
} // namespace engine
