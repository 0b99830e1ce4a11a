#pragma once
// Text from a TrueType font, baked into an atlas per pixel size the moment a
// size is first needed, so labels stay crisp at any window size.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct GlyphQuad {
    glm::vec2 min, max; // pixels, y down from the baseline
    glm::vec2 uvMin, uvMax;
};

// One baked size: the glyphs of the printable range plus a few symbols.
struct FontFace {
    float pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0;
    int atlasSize = 0;
    std::vector<unsigned char> alpha; // atlasSize * atlasSize, emptied once uploaded
    unsigned texture = 0;             // set once uploaded
    struct Glyph {
        GlyphQuad quad;
        float advance = 0;
    };
    std::map<char32_t, Glyph> glyphs;
};

class Font {
public:
    // Throws std::runtime_error when the file cannot be read or is not a font.
    explicit Font(const std::string& file);
    ~Font();

    // The face for a size, rounded to the nearest of a few steps; baked on
    // first use (GPU upload is the caller's, see FontFace::texture).
    FontFace& Face(float pixelSize);
    static float BakedSize(float pixelSize);

    // One glyph as an alpha bitmap (icons stamp symbols from it).
    std::vector<unsigned char> GlyphBitmap(char32_t cp, float pixelSize, int& w, int& h, int& xoff,
                                           int& yoff) const;

private:
    std::vector<unsigned char> data;
    std::map<int, std::unique_ptr<FontFace>> faces;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace render
