#pragma once
// The corner radius of a plain (sprite-less) UI panel.
#include <glm/vec2.hpp>
#include <optional>

namespace render {

// Plain panels get the soft rounded corners of a mobile HUD. One that spans
// the screen from edge to edge (a modal backdrop, a band) stays square, so it
// covers the corners too. `screen` is the screen size for screen-space panels,
// none on a world canvas.
float PanelCornerRadius(glm::vec2 min, glm::vec2 size, std::optional<glm::vec2> screen);

} // namespace render
