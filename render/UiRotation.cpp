/*
 * Builds the matrices that turn a UI element within its canvas plane. The element's quaternion is
 * reduced to an angle about z, which then becomes a turn about its pivot.
 */
#include "render/UiRotation.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace render {

float TwistAboutZ(const glm::quat& q) {
    // Swing-twist split: the twist about z keeps only w and z.
    return 2.0f * std::atan2(q.z, q.w);
}

glm::mat4 RotationAboutPivot(glm::vec2 pivot, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat4 m(1);
    m[0] = {c, s, 0, 0};
    m[1] = {-s, c, 0, 0};
    // The offset is the pivot minus the turned pivot, which keeps the pivot fixed: for (10, 0) at
    // 90 degrees, (0, 10) + (10, -10) = (10, 0).
    m[3] = {pivot.x - c * pivot.x + s * pivot.y, pivot.y - s * pivot.x - c * pivot.y, 0, 1};
    return m;
}

bool ElementToSpace(const engine::GameObject& element, const glm::mat4& parentToSpace, glm::mat4& out) {
    const glm::quat q = element.transform().localRotation();
    if (std::abs(q.z) < 1e-6f) {
        return false;
    }
    const auto* rt = element.GetComponent<engine::RectTransform>();
    if (rt == nullptr) {
        return false;
    }
    out = parentToSpace * RotationAboutPivot(rt->ScreenPosition(), TwistAboutZ(q));
    return true;
}

} // namespace render
