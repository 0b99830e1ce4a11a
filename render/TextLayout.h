#pragma once
// Places a label's glyphs in its rect: lines broken at newlines and, when a
// line is wider than the rect, at spaces; aligned by the label's alignment.
// GL-free, so layout can be checked without a window.
#include "render/FontAtlas.h"

#include <string_view>
#include <vector>

namespace render {

struct PlacedGlyph {
    glm::vec2 min, max; // rect units, y up, origin at the rect's bottom-left
    glm::vec2 uvMin, uvMax;
};

// column: 0 left, 1 centre, 2 right; row: 0 top, 1 middle, 2 bottom.
struct TextBox {
    glm::vec2 size{0};
    float fontSize = 36;
    int column = 1;
    int row = 1;
};

std::vector<PlacedGlyph> LayoutText(const FontFace& face, std::string_view utf8, const TextBox& box);

} // namespace render
