#include "render/TextLayout.h"

namespace render {
namespace {

// A character the face lacks is shown as U+FFFD. The result is null when the face lacks that as
// well, and such a character takes no width and draws nothing.
const FontFace::Glyph* Find(const FontFace& face, char32_t c) {
    auto it = face.glyphs.find(c);
    if (it == face.glyphs.end()) {
        it = face.glyphs.find(U'\uFFFD');
    }
    return it == face.glyphs.end() ? nullptr : &it->second;
}

float Advance(const FontFace& face, char32_t c) {
    const FontFace::Glyph* g = Find(face, c);
    return g != nullptr ? g->advance : 0;
}

float Width(const FontFace& face, const std::u32string& line) {
    float w = 0;
    for (char32_t c : line) {
        w += Advance(face, c);
    }
    return w;
}

struct Line {
    std::u32string text;
    float width = 0; // baked pixels
};

// Lines end at newlines and, once wider than maxWidth (baked pixels), at the line's last space.
std::vector<Line> BreakLines(const FontFace& face, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines(1);
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
            lastSpace = std::u32string::npos;
            continue;
        }
        if (c == U'\r') {
            continue;
        }
        Line& line = lines.back();
        line.text.push_back(c);
        line.width += Advance(face, c);
        if (c == U' ') {
            lastSpace = line.text.size() - 1;
        } else if (line.width > maxWidth && lastSpace != std::u32string::npos && maxWidth > 0) {
            Line rest{line.text.substr(lastSpace + 1)};
            line.text.resize(lastSpace);
            line.width = Width(face, line.text);
            rest.width = Width(face, rest.text);
            lines.push_back(std::move(rest));
            lastSpace = std::u32string::npos;
        }
    }
    return lines;
}

// Glyphs of one line from its pen start (rect units; k is rect units per baked pixel).
void PlaceLine(const FontFace& face, const Line& line, float x, float baseline, float k,
               std::vector<PlacedGlyph>& out) {
    for (char32_t c : line.text) {
        const FontFace::Glyph* g = Find(face, c);
        if (g == nullptr) {
            continue;
        }
        const GlyphQuad& q = g->quad;
        if (q.max.x > q.min.x) {
            out.push_back({{x + q.min.x * k, baseline - q.max.y * k},
                           {x + q.max.x * k, baseline - q.min.y * k},
                           {q.uvMin.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMin.y}});
        }
        x += g->advance * k;
    }
}

} // namespace

std::vector<PlacedGlyph> LayoutText(const FontFace& face, std::string_view utf8, const TextBox& box) {
    std::vector<PlacedGlyph> out;
    if (face.pixelSize <= 0) {
        return out;
    }
    const float k = box.fontSize / face.pixelSize; // rect units per baked pixel
    const std::vector<Line> lines = BreakLines(face, DecodeUtf8(utf8), box.size.x / k);

    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k;
    const float capHeight = face.ascent * 0.72f * k; // centre on the letters, not the ascender
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + capHeight;
    // Baseline of the first line, measured up from the rect's bottom.
    float top = box.row == 0   ? box.size.y - (face.ascent * k - capHeight) - capHeight
                : box.row == 2 ? blockHeight - capHeight - face.descent * k * 0.5f
                               : (box.size.y + blockHeight) * 0.5f - capHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = lines[i].width * k;
        float x = box.column == 0 ? 0 : box.column == 2 ? box.size.x - width : (box.size.x - width) * 0.5f;
        PlaceLine(face, lines[i], x, top - lineHeight * static_cast<float>(i), k, out);
    }
    return out;
}

} // namespace render
