#pragma once
// A sprite is named by a plain string id ("icon_wood", "arrow"); the renderer
// maps the id to something it can draw. An empty id draws a plain rectangle.
#include <string>

namespace engine {

using SpriteId = std::string;

} // namespace engine
