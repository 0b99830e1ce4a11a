#pragma once
// cereal serialize functions for the GLM types kept in records (found by ADL).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace glm {

template <class Archive> void serialize(Archive& ar, vec2& v) {
    ar(v.x, v.y);
}

template <class Archive> void serialize(Archive& ar, vec3& v) {
    ar(v.x, v.y, v.z);
}

template <class Archive> void serialize(Archive& ar, vec4& v) {
    ar(v.x, v.y, v.z, v.w);
}

template <class Archive> void serialize(Archive& ar, quat& q) {
    ar(q.x, q.y, q.z, q.w);
}

} // namespace glm
