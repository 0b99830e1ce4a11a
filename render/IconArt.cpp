#include "render/IconArt.h"

#include "render/FontAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace render {
namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

float Circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
// The half extents include the corner radius: the box is shrunk by r, measured, and grown back by
// r. The first term is the distance outside, the second the negative depth inside.
float Box(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + r;
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A line with round caps. h is the position of the nearest point along a to b, clamped to the
// ends; a and b must differ, or the division is 0 / 0.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Signed distance to a simple polygon (negative inside).
float Polygon(vec2 p, const std::vector<vec2>& v) {
    // Squared distances are compared and the root is taken once at the end. Starting from vertex 0
    // means the list must not be empty.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Tests whether this edge crosses the horizontal ray from p. Each crossing flips the sign,
        // so an odd number leaves it negative, meaning inside. Winding direction does not matter.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// Takes 0xRRGGBB and returns an opaque colour: 0xf7b52c gives about (0.97, 0.71, 0.17, 1).
vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

class Canvas {
public:
    explicit Canvas(int size) : n(size), px(static_cast<size_t>(size) * static_cast<size_t>(size), vec4(0)) {}

    // Shapes use coordinates 0..1 with y up.
    void Fill(const Sdf& sdf, vec4 color) {
        float pixel = 1.0f / static_cast<float>(n);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples at the pixel centre and flips y, because row 0 is the top of the image
                // while shapes count upwards.
                vec2 p((static_cast<float>(x) + 0.5f) * pixel, 1 - (static_cast<float>(y) + 0.5f) * pixel);
                // Coverage ramps over one pixel across the edge: a centre exactly on the edge gets
                // 0.5, one half a pixel inside gets 1, and one half a pixel outside gets 0.
                float cover = std::clamp(0.5f - sdf(p) / pixel, 0.0f, 1.0f);
                Blend(x, y, color, cover);
            }
        }
    }
    // An outlined shape: dark edge, then the body.
    void Outlined(const Sdf& sdf, vec4 body, vec4 edge, float width) {
        // Subtracting width from the distance grows the shape outwards by that much. The body goes
        // on second and leaves just that margin of the edge colour visible.
        Fill([&](vec2 p) { return sdf(p) - width; }, edge);
        Fill(sdf, body);
    }
    // Height is a fraction of the canvas, and the font is asked for 1.35 times that: on a 64 pixel
    // canvas 0.42 gives 26.88, so the glyph is rasterised at about 36.3. The bitmap is centred by
    // its own width and height, so the baseline offsets xo and yo play no part.
    void Glyph(const Font& font, char32_t cp, vec2 center, float height, vec4 color) {
        int w = 0, h = 0, xo = 0, yo = 0;
        float px = height * static_cast<float>(n);
        std::vector<unsigned char> bits = font.GlyphBitmap(cp, px * 1.35f, w, h, xo, yo);
        int x0 = static_cast<int>(center.x * static_cast<float>(n)) - w / 2;
        int y0 = static_cast<int>((1 - center.y) * static_cast<float>(n)) - h / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int tx = x0 + x, ty = y0 + y;
                // Parts of the glyph that hang over the canvas are dropped; without this test the
                // write would land in another row or outside the buffer.
                if (tx >= 0 && ty >= 0 && tx < n && ty < n) {
                    Blend(tx, ty, color, bits[static_cast<size_t>(y * w + x)] / 255.0f);
                }
            }
        }
    }
    std::vector<unsigned char> Bytes() const {
        std::vector<unsigned char> out(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            vec4 c = px[i];
            // Straight alpha: undo the premultiplication of the blending.
            vec4 s = c.a > 0 ? vec4(glm::vec3(c) / c.a, c.a) : vec4(1, 1, 1, 0);
            for (int k = 0; k < 4; ++k) {
                out[i * 4 + static_cast<size_t>(k)] =
                    static_cast<unsigned char>(std::lround(std::clamp(s[k], 0.0f, 1.0f) * 255));
            }
        }
        return out;
    }

private:
    // Expects a straight-alpha colour and stores a premultiplied one. White at cover 0.5 over
    // opaque black gives a = 0.5, colour 0.5 and a total alpha of 1.
    void Blend(int x, int y, vec4 color, float cover) {
        float a = color.a * cover;
        if (a <= 0) {
            return;
        }
        vec4& d = px[static_cast<size_t>(y * n + x)];
        d = vec4(glm::vec3(color) * a, a) + d * (1 - a); // premultiplied "over"
    }
    int n;
    std::vector<vec4> px;
};

// A sprite name in lower case, with where each of its words starts (after a
// non-letter, or at a capital after a small letter), so that a key word is
// found only at the start of a word: "joystick" holds no "tick".
struct SpriteWords {
    std::string lower;
    std::vector<bool> starts;

    explicit SpriteWords(std::string_view name) : lower(name), starts(name.size(), false) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto ch = static_cast<unsigned char>(name[i]);
            const auto before = i == 0 ? '\0' : static_cast<unsigned char>(name[i - 1]);
            starts[i] = i == 0 || !std::isalpha(before) || (std::isupper(ch) && std::islower(before));
            lower[i] = static_cast<char>(std::tolower(ch));
        }
    }

    bool Has(const std::vector<const char*>& words) const {
        return std::any_of(words.begin(), words.end(), [&](const char* w) {
            for (std::size_t at = lower.find(w); at != std::string::npos; at = lower.find(w, at + 1)) {
                if (starts[at]) {
                    return true;
                }
            }
            return false;
        });
    }
};

const vec4 Ink = Hex(0x3a2a1e);

void Coin(Canvas& c, const Font* font) {
    vec2 o(0.5f, 0.5f);
    // The dark disc sits 0.05 lower than the bright one painted over it, which leaves a crescent
    // at the bottom as the coin's thickness.
    c.Fill([&](vec2 p) { return Circle(p, o + vec2(0, -0.04f), 0.42f); }, Hex(0xb8760f));
    c.Fill([&](vec2 p) { return Circle(p, o + vec2(0, 0.01f), 0.42f); }, Hex(0xf7b52c));
    c.Fill([&](vec2 p) { return Circle(p, o + vec2(0, 0.01f), 0.32f); }, Hex(0xffd45a));
    // Taking abs of a distance and subtracting t turns a filled shape into a band 2t wide along
    // its outline, here from radius 0.30 to 0.34. Other icons use the same trick.
    c.Fill([&](vec2 p) { return std::abs(Circle(p, o + vec2(0, 0.01f), 0.32f)) - 0.02f; }, Hex(0xe09a1c));
    // Without a font the coin is still complete, just without its symbol.
    if (font != nullptr) {
        c.Glyph(*font, U'$', o + vec2(0, 0.01f), 0.42f, Hex(0xc7800f));
    }
    c.Fill([&](vec2 p) { return Segment(p, {0.3f, 0.62f}, {0.38f, 0.72f}, 0.03f); }, vec4(1, 1, 1, 0.7f));
}

void Logs(Canvas& c) {
    // Paints one log from a to b: bark, a lighter streak shifted up, then the cut face at b with a
    // growth ring and core. The face must follow the bark, which also covers the end at b.
    auto log = [&](vec2 a, vec2 b) {
        c.Outlined([&](vec2 p) { return Segment(p, a, b, 0.13f); }, Hex(0xa0612d), Hex(0x5e3414), 0.025f);
        c.Fill([&](vec2 p) { return Segment(p, a + vec2(0, 0.05f), b + vec2(0, 0.05f), 0.03f); },
               Hex(0xc07b3e));
        c.Fill([&](vec2 p) { return Circle(p, b, 0.12f); }, Hex(0xf0c98c));
        c.Fill([&](vec2 p) { return std::abs(Circle(p, b, 0.065f)) - 0.012f; }, Hex(0xb9844a));
        c.Fill([&](vec2 p) { return Circle(p, b, 0.018f); }, Hex(0xb9844a));
    };
    log({0.18f, 0.32f}, {0.7f, 0.3f});
    // The upper log comes second, so its dark edge lies over the lower log where the two outlines
    // overlap.
    log({0.3f, 0.58f}, {0.8f, 0.62f});
}

void Rock(Canvas& c) {
    std::vector<vec2> outline{{0.12f, 0.3f}, {0.28f, 0.68f}, {0.52f, 0.82f}, {0.8f, 0.66f},
                              {0.9f, 0.34f}, {0.72f, 0.16f}, {0.3f, 0.15f}};
    c.Outlined([&](vec2 p) { return Polygon(p, outline); }, Hex(0x8e97a3), Hex(0x474d57), 0.025f);
    std::vector<vec2> light{{0.28f, 0.66f}, {0.52f, 0.8f}, {0.78f, 0.65f}, {0.55f, 0.5f}, {0.32f, 0.5f}};
    c.Fill([&](vec2 p) { return Polygon(p, light); }, Hex(0xb8c0ca));
    // Shares the edge from (0.55, 0.5) to (0.78, 0.65) with the light facet, so the two meet
    // without a gap. Moving one of these points means moving it in both lists.
    std::vector<vec2> shade{{0.55f, 0.5f}, {0.78f, 0.65f}, {0.88f, 0.35f}, {0.71f, 0.18f}, {0.6f, 0.3f}};
    c.Fill([&](vec2 p) { return Polygon(p, shade); }, Hex(0x6c7480));
}

void Bolt(Canvas& c) {
    std::vector<vec2> bolt{{0.58f, 0.94f}, {0.2f, 0.45f}, {0.46f, 0.45f},
                           {0.38f, 0.06f}, {0.8f, 0.56f}, {0.54f, 0.56f}};
    c.Outlined([&](vec2 p) { return Polygon(p, bolt); }, Hex(0xffd21f), Hex(0xc4620a), 0.035f);
    std::vector<vec2> shine{{0.56f, 0.86f}, {0.3f, 0.5f}, {0.4f, 0.5f}};
    c.Fill([&](vec2 p) { return Polygon(p, shine); }, Hex(0xfff3a0));
}

// A house with a red roof: what a build mission puts up.
void House(Canvas& c) {
    std::vector<vec2> roof{{0.08f, 0.52f}, {0.5f, 0.88f}, {0.92f, 0.52f}};
    c.Outlined([](vec2 p) { return Box(p, {0.5f, 0.33f}, {0.3f, 0.21f}, 0.02f); }, Hex(0xf2e3c4), Ink, 0.03f);
    c.Fill([](vec2 p) { return Box(p, {0.5f, 0.24f}, {0.08f, 0.12f}, 0.02f); }, Hex(0x9a5a2a));
    // The roof is painted last to hide the top of the walls, which reach 0.54 while the eaves are
    // at 0.52.
    c.Outlined([&](vec2 p) { return Polygon(p, roof); }, Hex(0xd2523a), Ink, 0.03f);
}

// A paddle wheel standing in blue water.
void WaterWheel(Canvas& c) {
    const vec2 o(0.5f, 0.56f);
    c.Outlined([&](vec2 p) { return std::abs(Circle(p, o, 0.3f)) - 0.05f; }, Hex(0xa0612d), Ink, 0.025f);
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        const vec2 d(std::cos(a), std::sin(a));
        c.Outlined([&](vec2 p) { return Segment(p, o + d * 0.08f, o + d * 0.38f, 0.035f); }, Hex(0xc07b3e),
                   Ink, 0.02f);
    }
    c.Fill([&](vec2 p) { return Circle(p, o, 0.07f); }, Ink);
    c.Outlined(
        [](vec2 p) {
            return Box(p, {0.5f, 0.14f}, {0.42f, 0.09f}, 0.04f);
        },
        Hex(0x4f9dde), Hex(0x2a5f91), 0.02f);
}

// Four sails on a white tower.
void WindSails(Canvas& c) {
    std::vector<vec2> tower{{0.36f, 0.08f}, {0.64f, 0.08f}, {0.57f, 0.56f}, {0.43f, 0.56f}};
    c.Outlined([&](vec2 p) { return Polygon(p, tower); }, Hex(0xf2e3c4), Ink, 0.025f);
    const vec2 hub(0.5f, 0.6f);
    for (int i = 0; i < 4; ++i) {
        const float a = 3.14159265f / 4 + static_cast<float>(i) * 3.14159265f / 2;
        const vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        std::vector<vec2> sail{hub + d * 0.08f, hub + d * 0.4f, hub + d * 0.4f + n * 0.12f,
                               hub + d * 0.12f + n * 0.12f};
        c.Outlined([&](vec2 p) { return Polygon(p, sail); }, Hex(0xe8eef3), Ink, 0.02f);
    }
    c.Fill([&](vec2 p) { return Circle(p, hub, 0.05f); }, Ink);
}

// A stall with a striped awning and a coin on its counter.
void Stall(Canvas& c) {
    c.Outlined([](vec2 p) { return Box(p, {0.5f, 0.3f}, {0.36f, 0.2f}, 0.02f); }, Hex(0xc07b3e), Ink, 0.03f);
    std::vector<vec2> awning{{0.08f, 0.56f}, {0.92f, 0.56f}, {0.82f, 0.82f}, {0.18f, 0.82f}};
    c.Outlined([&](vec2 p) { return Polygon(p, awning); }, Hex(0xf4f1e8), Ink, 0.03f);
    for (float x : {0.22f, 0.5f, 0.78f}) {
        c.Fill([&](vec2 p) { return std::max(Polygon(p, awning), std::abs(p.x - x) - 0.07f); },
               Hex(0xd2523a));
    }
    c.Outlined([](vec2 p) { return Circle(p, {0.5f, 0.32f}, 0.1f); }, Hex(0xf7b52c), Hex(0xb8760f), 0.02f);
}

// A cabin between up and down arrows.
void Lift(Canvas& c) {
    c.Outlined([](vec2 p) { return Box(p, {0.5f, 0.5f}, {0.2f, 0.26f}, 0.03f); }, Hex(0x8e97a3), Ink, 0.03f);
    c.Fill([](vec2 p) { return Box(p, {0.5f, 0.5f}, {0.12f, 0.18f}, 0.02f); }, Hex(0xf2e3c4));
    c.Outlined(
        [](vec2 p) {
            return Polygon(p, {{0.82f, 0.9f}, {0.94f, 0.7f}, {0.7f, 0.7f}});
        },
        Hex(0x6cc04a), Ink, 0.02f);
    c.Outlined(
        [](vec2 p) {
            return Polygon(p, {{0.18f, 0.1f}, {0.06f, 0.3f}, {0.3f, 0.3f}});
        },
        Hex(0xef6f4f), Ink, 0.02f);
}

void Speaker(Canvas& c, bool on) {
    vec4 w(1);
    std::vector<vec2> body{{0.16f, 0.38f}, {0.32f, 0.38f}, {0.52f, 0.2f},
                           {0.52f, 0.8f},  {0.32f, 0.62f}, {0.16f, 0.62f}};
    c.Fill([&](vec2 p) { return Polygon(p, body); }, w);
    if (on) {
        for (float r : {0.16f, 0.28f}) {
            c.Fill(
                [&](vec2 p) {
                    float ring = std::abs(Circle(p, {0.52f, 0.5f}, r)) - 0.035f;
                    // The max of two distances is an intersection. It keeps the part of the ring
                    // with x of at least 0.58, so only the arcs to the right of the speaker
                    // remain.
                    return std::max(ring, 0.58f - p.x);
                },
                w);
        }
    } else {
        c.Fill([&](vec2 p) { return Segment(p, {0.62f, 0.36f}, {0.86f, 0.64f}, 0.045f); }, w);
        c.Fill([&](vec2 p) { return Segment(p, {0.62f, 0.64f}, {0.86f, 0.36f}, 0.045f); }, w);
    }
}

void Phone(Canvas& c, bool on) {
    vec4 w(1);
    c.Fill([&](vec2 p) { return std::abs(Box(p, {0.5f, 0.5f}, {0.16f, 0.28f}, 0.05f)) - 0.03f; }, w);
    c.Fill([&](vec2 p) { return Circle(p, {0.5f, 0.29f}, 0.03f); }, w);
    if (on) {
        for (float sx : {-1.0f, 1.0f}) {
            c.Fill(
                [&](vec2 p) {
                    // The sign mirrors the stroke about the centre: it leans from x 0.24 to 0.2 on
                    // the left and from 0.76 to 0.8 on the right.
                    return Segment(p, {0.5f + sx * 0.26f, 0.38f}, {0.5f + sx * 0.3f, 0.62f}, 0.03f);
                },
                w);
        }
    } else {
        c.Fill([&](vec2 p) { return Segment(p, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.04f); }, w);
    }
}

void Gear(Canvas& c) {
    vec4 w(1);
    c.Fill(
        [&](vec2 p) {
            vec2 q = p - vec2(0.5f);
            float a = std::atan2(q.y, q.x);
            // cos(8a) peaks eight times per turn, and scaling by 3 before clamping flattens the
            // peaks into teeth. The outer radius is 0.35 at angle 0 and 0.25 at 22.5 degrees.
            float teeth = std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f) * 0.05f;
            float outer = glm::length(q) - (0.3f + teeth);
            // Negating the inner circle's distance and taking the max cuts out the hub hole.
            return std::max(outer, -(glm::length(q) - 0.12f));
        },
        w);
}

const vec4 White(1);

void Arrow(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return Polygon(p, {{0.5f, 0.9f},
                               {0.85f, 0.5f},
                               {0.62f, 0.5f},
                               {0.62f, 0.1f},
                               {0.38f, 0.1f},
                               {0.38f, 0.5f},
                               {0.15f, 0.5f}});
        },
        White);
}

void Star(Canvas& c) {
    std::vector<vec2> star;
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
        float r = i % 2 == 0 ? 0.42f : 0.19f;
        star.push_back({0.5f + std::cos(a) * r, 0.48f + std::sin(a) * r});
    }
    c.Outlined([&](vec2 p) { return Polygon(p, star); }, Hex(0xffd23f), Hex(0xc9781a), 0.03f);
}

// Two white strokes of one width.
void Strokes(Canvas& c, vec2 a0, vec2 a1, vec2 b0, vec2 b1, float width) {
    c.Fill([&](vec2 p) { return std::min(Segment(p, a0, a1, width), Segment(p, b0, b1, width)); }, White);
}

void Tick(Canvas& c) {
    Strokes(c, {0.2f, 0.5f}, {0.42f, 0.28f}, {0.42f, 0.28f}, {0.8f, 0.72f}, 0.07f);
}

void Cross(Canvas& c) {
    Strokes(c, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.75f, 0.25f}, 0.07f);
}

void Plus(Canvas& c) {
    Strokes(c, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f}, 0.08f);
}

void Padlock(Canvas& c) {
    c.Fill([](vec2 p) { return Box(p, {0.5f, 0.36f}, {0.26f, 0.2f}, 0.05f); }, White);
    c.Fill(
        [](vec2 p) {
            return std::max(std::abs(Circle(p, {0.5f, 0.58f}, 0.16f)) - 0.05f, 0.56f - p.y);
        },
        White);
    c.Fill([](vec2 p) { return Box(p, {0.5f, 0.52f}, {0.21f, 0.04f}, 0); }, White);
}

void Disc(Canvas& c) {
    c.Fill([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.48f); }, White);
}

void Ring(Canvas& c) {
    c.Fill([](vec2 p) { return std::abs(Circle(p, {0.5f, 0.5f}, 0.44f)) - 0.04f; }, White);
}

void Hand(Canvas& c) {
    c.Fill(
        [](vec2 p) {
            return std::min(Segment(p, {0.45f, 0.4f}, {0.45f, 0.85f}, 0.08f),
                            Box(p, {0.55f, 0.3f}, {0.2f, 0.18f}, 0.1f));
        },
        White);
}

void Badge(Canvas& c, const Font* font, std::string_view name) {
    // An FNV-1a hash of the name, relying on unsigned wraparound. The same name gets the same
    // colour on each run, which std::hash would not promise.
    unsigned h = 2166136261u;
    for (char ch : name) {
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    const unsigned palette[] = {0x4f9dde, 0x6cc04a, 0xef6f4f, 0xa56ad8, 0xf2b636, 0x3fbfae};
    // The modulus must match the number of palette entries.
    c.Outlined([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.4f); }, Hex(palette[h % 6]), Ink, 0.03f);
    if (font != nullptr && !name.empty()) {
        char initial = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        c.Glyph(*font, static_cast<char32_t>(initial), {0.5f, 0.5f}, 0.4f, vec4(1));
    }
}

void Paint(Canvas& c, IconKind kind, const Font* font, std::string_view name) {
    switch (kind) {
    case IconKind::Coin:
        return Coin(c, font);
    case IconKind::Wood:
        return Logs(c);
    case IconKind::Stone:
        return Rock(c);
    case IconKind::Energy:
        return Bolt(c);
    case IconKind::House:
        return House(c);
    case IconKind::WaterMill:
        return WaterWheel(c);
    case IconKind::WindMill:
        return WindSails(c);
    case IconKind::Shop:
        return Stall(c);
    case IconKind::Elevator:
        return Lift(c);
    case IconKind::Arrow:
        return Arrow(c);
    case IconKind::Star:
        return Star(c);
    case IconKind::Check:
        return Tick(c);
    case IconKind::Cross:
        return Cross(c);
    case IconKind::Plus:
        return Plus(c);
    case IconKind::Lock:
        return Padlock(c);
    case IconKind::SoundOn:
    case IconKind::SoundOff:
        return Speaker(c, kind == IconKind::SoundOn);
    case IconKind::HapticOn:
    case IconKind::HapticOff:
        return Phone(c, kind == IconKind::HapticOn);
    case IconKind::Gear:
        return Gear(c);
    case IconKind::Circle:
        return Disc(c);
    case IconKind::Ring:
        return Ring(c);
    case IconKind::Hand:
        return Hand(c);
    case IconKind::Badge:
        return Badge(c, font, name);
    }
}

} // namespace

IconKind IconForSprite(std::string_view spriteName) {
    const SpriteWords s(spriteName);
    // First match wins: the building kinds come before the plain house.
    struct Match {
        std::vector<const char*> words;
        IconKind on;
        IconKind off; // when the name also says it is switched off
    };
    static const Match matches[] = {
        {{"money", "coin", "cash", "gold", "dollar"}, IconKind::Coin, IconKind::Coin},
        {{"wood", "log", "timber", "tree"}, IconKind::Wood, IconKind::Wood},
        {{"stone", "rock", "ore"}, IconKind::Stone, IconKind::Stone},
        {{"energy", "bolt", "lightning", "power", "electric"}, IconKind::Energy, IconKind::Energy},
        {{"watermill", "water_mill"}, IconKind::WaterMill, IconKind::WaterMill},
        {{"windmill", "wind_mill"}, IconKind::WindMill, IconKind::WindMill},
        {{"shop", "market", "exchange"}, IconKind::Shop, IconKind::Shop},
        {{"elevator", "lift"}, IconKind::Elevator, IconKind::Elevator},
        {{"build", "house", "home"}, IconKind::House, IconKind::House},
        {{"sound", "music", "audio", "speaker"}, IconKind::SoundOn, IconKind::SoundOff},
        {{"haptic", "vibr"}, IconKind::HapticOn, IconKind::HapticOff},
        {{"setting", "gear", "option"}, IconKind::Gear, IconKind::Gear},
        {{"arrow", "pointer"}, IconKind::Arrow, IconKind::Arrow},
        {{"star", "reward", "mission"}, IconKind::Star, IconKind::Star},
        {{"check", "tick", "done"}, IconKind::Check, IconKind::Check},
        {{"close", "cross", "cancel"}, IconKind::Cross, IconKind::Cross},
        {{"plus", "add", "upgrade"}, IconKind::Plus, IconKind::Plus},
        {{"lock"}, IconKind::Lock, IconKind::Lock},
        {{"ring", "outline"}, IconKind::Ring, IconKind::Ring},
        {{"circle", "knob", "joystick", "dot", "round"}, IconKind::Circle, IconKind::Circle},
        {{"hand", "finger", "tap"}, IconKind::Hand, IconKind::Hand},
    };
    const bool off = s.Has({"off", "disabled", "mute"});
    for (const Match& m : matches) {
        if (s.Has(m.words)) {
            return off ? m.off : m.on;
        }
    }
    return IconKind::Badge;
}

std::vector<unsigned char> PaintIcon(IconKind kind, int size, const Font* font, std::string_view name) {
    Canvas c(size);
    Paint(c, kind, font, name);
    return c.Bytes();
}

} // namespace render
