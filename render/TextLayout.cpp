/*
 * Turns a UTF-8 string into positioned glyph quads in two stages. The first breaks the text into
 * lines and sums their widths in the pixels the font was baked at; the second scales by k into
 * rect units, aligns each line and emits its quads. Both look glyphs up the same way, so measured
 * and drawn widths agree.
 */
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

} // namespace

std::vector<PlacedGlyph> LayoutText(const FontFace& face, std::string_view utf8, const TextBox& box) {
    std::vector<PlacedGlyph> out;
    if (face.pixelSize <= 0) {
        return out;
    }
    const float k = box.fontSize / face.pixelSize; // rect units per baked pixel
    // Scaling the limit once spares scaling every advance. At font size 18 with a face baked at
    // 36, k is 0.5 and a rect 100 wide allows 200 baked pixels.
    const float maxWidth = box.size.x / k;
    std::u32string text = DecodeUtf8(utf8);

    // Break into lines (baked pixels).
    std::vector<std::u32string> lines(1);
    std::vector<float> widths(1, 0);
    // Index of the latest space in the current line. While it is npos there is nowhere to break,
    // so a single long word runs past the rect.
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
            widths.push_back(0);
            lastSpace = std::u32string::npos;
            continue;
        }
        if (c == U'\r') {
            continue;
        }
        std::u32string& line = lines.back();
        line.push_back(c);
        widths.back() += Advance(face, c);
        if (c == U' ') {
            lastSpace = line.size() - 1;
        } else if (widths.back() > maxWidth && lastSpace != std::u32string::npos && maxWidth > 0) {
            // The space at the break is dropped. With advances of 1 and a limit of 4, "aa bb"
            // overflows at the last b and becomes "aa" and "bb".
            std::u32string rest = line.substr(lastSpace + 1);
            line.resize(lastSpace);
            float w = 0;
            for (char32_t ch : line) {
                w += Advance(face, ch);
            }
            widths.back() = w;
            float rw = 0;
            for (char32_t ch : rest) {
                rw += Advance(face, ch);
            }
            // This may move the strings, so the reference called line must not be used after it.
            lines.push_back(rest);
            widths.push_back(rw);
            // The carried-over text follows the last space, so it holds none itself.
            lastSpace = std::u32string::npos;
        }
    }

    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k;
    const float capHeight = face.ascent * 0.72f * k; // centre on the letters, not the ascender
    // Only the steps between lines and one capital height count. In a rect 100 high with line
    // height 30 and capital height 20, two centred lines make a block of 50, with baselines at 55
    // and 25.
    const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + capHeight;
    // Baseline of the first line, measured up from the rect's bottom.
    float top = box.row == 0   ? box.size.y - (face.ascent * k - capHeight) - capHeight
                : box.row == 2 ? blockHeight - capHeight - face.descent * k * 0.5f
                               : (box.size.y + blockHeight) * 0.5f - capHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = widths[i] * k;
        float x = box.column == 0 ? 0 : box.column == 2 ? box.size.x - width : (box.size.x - width) * 0.5f;
        float baseline = top - lineHeight * static_cast<float>(i);
        for (char32_t c : lines[i]) {
            const FontFace::Glyph* g = Find(face, c);
            if (g == nullptr) {
                continue;
            }
            const GlyphQuad& q = g->quad;
            // Glyphs with an empty quad, such as a space, only move the pen.
            if (q.max.x > q.min.x) {
                // Glyph quads have y growing downwards from the baseline while the rect has it
                // growing upwards, so max.y gives the lower edge and the v coordinates swap to
                // match.
                out.push_back({{x + q.min.x * k, baseline - q.max.y * k},
                               {x + q.max.x * k, baseline - q.min.y * k},
                               {q.uvMin.x, q.uvMax.y},
                               {q.uvMax.x, q.uvMin.y}});
            }
            x += g->advance * k;
        }
    }
    return out;
}

} // namespace render
