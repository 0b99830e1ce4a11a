#include "render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace render {
namespace {

// Printable ASCII, Latin-1 and the few symbols the HUD uses.
std::vector<int> Codepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) {
        cps.push_back(c);
    }
    for (int c = 160; c < 256; ++c) {
        cps.push_back(c);
    }
    for (int c :
         {0x2026, 0x2013, 0x2014, 0x2022, 0x2190, 0x2191, 0x2192, 0x2193, 0x2713, 0x00D7, 0x221E, 0xFFFD}) {
        cps.push_back(c);
    }
    return cps;
}

} // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the number of continuation bytes: 0xE2 >> 4 is 14,
        // so two follow. A stray continuation byte (10xxxxxx) fits no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, 0x0F for two extra bytes. E2 80 A6
        // starts as 2, becomes 0x80, then 0x2026.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // A broken sequence advances by one byte only, so the byte that interrupted it is decoded
        // in its own right.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

Font::Font(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read font " + file);
    }
    data.assign(std::istreambuf_iterator<char>(in), {});
    stbtt_fontinfo info;
    if (data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        throw std::runtime_error("not a TrueType font: " + file);
    }
}

Font::~Font() = default;

// The step grows with the size to limit how many atlases exist: 45 has step 2 and becomes 46, 130
// has step 8 and becomes 128. Results are whole numbers, so Face can use them as integer keys.
float Font::BakedSize(float pixelSize) {
    float s = std::clamp(pixelSize, 6.0f, 256.0f);
    float step = s < 32 ? 1 : s < 64 ? 2 : s < 128 ? 4 : 8;
    return std::round(s / step) * step;
}

FontFace& Font::Face(float pixelSize) {
    float size = BakedSize(pixelSize);
    int key = static_cast<int>(size);
    if (auto it = faces.find(key); it != faces.end()) {
        return *it->second;
    }
    auto face = std::make_unique<FontFace>();
    face->pixelSize = size;
    std::vector<int> cps = Codepoints();
    // Glyphs average well under a square of the size; the packer retries at
    // double the side if this first guess is short.
    int side = 64;
    // The 3 added to the size leaves room for padding. At size 20, 203 codepoints need about
    // 75,000 pixels, so 256 is too small and the side becomes 512.
    while (static_cast<float>(side) * static_cast<float>(side) <
           0.7f * static_cast<float>(cps.size()) * (size + 3) * (size + 3)) {
        side *= 2;
    }
    std::vector<stbtt_packedchar> packed(cps.size());
    // Each attempt clears the bitmap and packs all glyphs afresh. The loop ends at a side of 4096
    // even if some glyphs did not fit.
    for (;;) {
        face->alpha.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
        stbtt_pack_context pc;
        stbtt_PackBegin(&pc, face->alpha.data(), side, side, 0, 1, nullptr);
        stbtt_PackSetOversampling(&pc, size < 24 ? 2 : 1, 1);
        stbtt_pack_range range{};
        range.font_size = size;
        range.array_of_unicode_codepoints = cps.data();
        range.num_chars = static_cast<int>(cps.size());
        range.chardata_for_range = packed.data();
        int ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok != 0 || side >= 4096) {
            break;
        }
        side *= 2;
    }
    face->atlasSize = side;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, size);
    face->ascent = static_cast<float>(ascent) * scale;
    face->descent = static_cast<float>(descent) * scale;
    face->lineGap = static_cast<float>(gap) * scale;
    for (size_t i = 0; i < cps.size(); ++i) {
        // The pen restarts at zero for each glyph, so the quad is relative to the baseline origin
        // and x ends up holding the advance.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), side, side, static_cast<int>(i), &x, &y, &q, 0);
        FontFace::Glyph g;
        g.quad = {{q.x0, q.y0}, {q.x1, q.y1}, {q.s0, q.t0}, {q.s1, q.t1}};
        g.advance = x;
        face->glyphs[static_cast<char32_t>(cps[i])] = g;
    }
    // The reference is taken before the move empties the pointer. It stays valid as the map grows,
    // because the map owns the face through a unique_ptr.
    FontFace& ref = *face;
    faces[key] = std::move(face);
    return ref;
}

std::vector<unsigned char> Font::GlyphBitmap(char32_t cp, float pixelSize, int& w, int& h, int& xoff,
                                             int& yoff) const {
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0));
    unsigned char* bits = stbtt_GetCodepointBitmap(&info, 0, stbtt_ScaleForPixelHeight(&info, pixelSize),
                                                   static_cast<int>(cp), &w, &h, &xoff, &yoff);
    std::vector<unsigned char> out(bits, bits + static_cast<ptrdiff_t>(w) * h);
    stbtt_FreeBitmap(bits, nullptr);
    return out;
}

} // namespace render
