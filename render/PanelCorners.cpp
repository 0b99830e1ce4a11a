/*
 * Rounds a panel by its size, with a square exception for screen-wide ones.
 */
#include "render/PanelCorners.h"

#include <algorithm>

namespace render {

float PanelCornerRadius(glm::vec2 min, glm::vec2 size, std::optional<glm::vec2> screen) {
    if (screen) {
        constexpr float Slack = 0.5f; // pixels of rounding in the layout
        glm::vec2 max = min + size;
        bool acrossX = min.x <= Slack && max.x >= screen->x - Slack;
        bool acrossY = min.y <= Slack && max.y >= screen->y - Slack;
        if (acrossX || acrossY) {
            return 0;
        }
    }
    // Taking the shorter side keeps thin panels in proportion: 200 by 50 gives 9.
    return std::min(size.x, size.y) * 0.18f;
}

} // namespace render
