#pragma once
// Turning UI elements in their canvas plane: an element's rotation about z
// turns it, and everything under it, about its pivot.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

namespace render {

// The part of a rotation about the z axis, in radians counter-clockwise.
float TwistAboutZ(const glm::quat& q);
// Turns the plane by `radians` about `pivot`.
glm::mat4 RotationAboutPivot(glm::vec2 pivot, float radians);
// Rect units of an element into its parent's space: `parentToSpace` turned by
// the element's own rotation about its pivot. False (and `out` untouched) when
// the element does not turn, the common case, which costs one compare.
bool ElementToSpace(const engine::GameObject& element, const glm::mat4& parentToSpace, glm::mat4& out);

} // namespace render
