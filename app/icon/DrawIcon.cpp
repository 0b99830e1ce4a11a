// millstead_icon OUTPUT.png [SIZE]: draws the desktop icon, a windmill on a
// green hill under the game's sky, and writes it as a PNG with transparent
// corners. Run by the build; no art is shipped.
#include "render/Screenshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb {
    float r, g, b;
};

// Blends each channel linearly: t = 0 gives a, t = 1 gives b. t is not clamped, so callers keep it
// within 0..1.
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Shapes in a 1 x 1 square, y down; each answers whether a point is inside.
bool InRoundedSquare(float x, float y, float radius) {
    // dx and dy measure how far the point lies beyond the inner square that starts one radius in
    // from each side. Along a straight edge one of them is zero, so only the corners are cut. With
    // radius 0.18 the point (0.01, 0.01) has dx = dy = 0.17; the sum of squares, 0.0578, exceeds
    // 0.0324 and the point is outside.
    const float dx = std::max({radius - x, x - (1 - radius), 0.0f});
    const float dy = std::max({radius - y, y - (1 - radius), 0.0f});
    return dx * dx + dy * dy <= radius * radius;
}

bool InCircle(float x, float y, float cx, float cy, float r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A convex polygon given clockwise on screen (y down).
template <size_t N> bool InPolygon(float x, float y, const std::array<std::array<float, 2>, N>& p) {
    for (size_t i = 0; i < N; ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % N];
        // The cross product of the edge and the vector to the point. With y down and clockwise
        // corners it is zero or more on the inner side of an edge, so one negative value settles
        // it. Corners listed the other way round would reject the inside.
        if ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) < 0) {
            return false;
        }
    }
    return true;
}

// A rectangle from the hub outwards along `angle`: [from, to] long, `width` wide.
bool InBlade(float x, float y, float hubX, float hubY, float angle, float from, float to, float width,
             float offset) {
    // Turns the point into the blade's own axes: one runs outwards from the hub, the other
    // sideways. The offset moves the blade to one side of its arm.
    const float along = (x - hubX) * std::cos(angle) + (y - hubY) * std::sin(angle);
    const float across = -(x - hubX) * std::sin(angle) + (y - hubY) * std::cos(angle) - offset;
    return along >= from && along <= to && std::abs(across) <= width / 2;
}

constexpr Rgb SkyTop{0.40f, 0.66f, 0.90f};
constexpr Rgb SkyBottom{0.78f, 0.89f, 0.96f};
constexpr Rgb Sun{1.00f, 0.89f, 0.52f};
constexpr Rgb Hill{0.42f, 0.68f, 0.31f};
constexpr Rgb HillFar{0.55f, 0.76f, 0.40f};
constexpr Rgb Wall{0.94f, 0.87f, 0.73f};
constexpr Rgb WallShade{0.82f, 0.73f, 0.58f};
constexpr Rgb Roof{0.71f, 0.31f, 0.22f};
constexpr Rgb Wood{0.44f, 0.29f, 0.19f};
constexpr Rgb Sail{0.97f, 0.96f, 0.93f};

// The colour at one point, back to front.
Rgb Paint(float x, float y) {
    // Each later shape overwrites the colour of the earlier ones, so the order of the tests is the
    // stacking order.
    Rgb c = Mix(SkyTop, SkyBottom, y);
    if (InCircle(x, y, 0.78f, 0.22f, 0.10f)) {
        c = Sun;
    }
    // Both hills are circles centred below the picture, so only their tops show: the far one peaks
    // at y = 1.25 - 0.55 = 0.70, the near one at 1.45 - 0.72 = 0.73.
    if (InCircle(x, y, 0.15f, 1.25f, 0.55f)) {
        c = HillFar;
    }
    if (InCircle(x, y, 0.70f, 1.45f, 0.72f)) {
        c = Hill;
    }
    // The tower narrows upwards; its right side is in shade.
    const std::array<std::array<float, 2>, 4> tower{
        {{0.40f, 0.42f}, {0.60f, 0.42f}, {0.66f, 0.84f}, {0.34f, 0.84f}}};
    if (InPolygon(x, y, tower)) {
        // The shade line leans outwards with the right wall, from x = 0.53 at the top of the tower
        // to 0.53 + 0.42 * 0.14 = 0.589 at its foot.
        c = x > 0.53f + (y - 0.42f) * 0.14f ? WallShade : Wall;
    }
    if (InCircle(x, y, 0.50f, 0.75f, 0.045f) || (x > 0.455f && x < 0.545f && y > 0.75f && y < 0.84f)) {
        c = Wood; // the door
    }
    const std::array<std::array<float, 2>, 3> roof{{{0.50f, 0.27f}, {0.64f, 0.44f}, {0.36f, 0.44f}}};
    if (InPolygon(x, y, roof)) {
        c = Roof;
    }
    const float hubX = 0.50f, hubY = 0.40f;
    for (int i = 0; i < 4; ++i) {
        // Four blades a quarter turn (pi / 2) apart, all tilted by 0.35 radians.
        const float angle = 0.35f + static_cast<float>(i) * 1.5707964f;
        // The sail covers 0.045 ± 0.0375 sideways, that is 0.0075 to 0.0825, so it hangs on one
        // side of the arm. The arm reaches 0.009 to each side and is painted second, over the
        // sail's inner edge.
        if (InBlade(x, y, hubX, hubY, angle, 0.10f, 0.36f, 0.075f, 0.045f)) {
            c = Sail;
        }
        if (InBlade(x, y, hubX, hubY, angle, 0.0f, 0.37f, 0.018f, 0.0f)) {
            c = Wood;
        }
    }
    if (InCircle(x, y, hubX, hubY, 0.035f)) {
        c = Wood;
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: millstead_icon OUTPUT.png [SIZE]\n");
        return 2;
    }
    // atoi gives 0 for text that does not start with a number, and the range test below turns that
    // away.
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "millstead_icon: SIZE is 16..1024 pixels\n");
        return 2;
    }
    // 4 x 4 samples per pixel smooth the edges.
    constexpr int Samples = 4;
    std::vector<unsigned char> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples sit in the middle of their sub-cells, at 0.125, 0.375, 0.625 and
                    // 0.875 of a pixel; dividing by size maps them into the unit square.
                    const float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / Samples) / size;
                    const float y =
                        (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / Samples) / size;
                    if (!InRoundedSquare(x, y, 0.18f)) {
                        continue;
                    }
                    const Rgb c = Paint(x, y);
                    r += c.r, g += c.g, b += c.b, a += 1;
                }
            }
            unsigned char* out =
                &rgba[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
            // Colour is averaged over the covered samples only, so a corner pixel keeps its full
            // colour and alpha alone carries the coverage: 8 of 16 samples give alpha 128. A pixel
            // with no covered sample divides by 1 instead of 0 and stays transparent black.
            const float n = a > 0 ? a : 1;
            out[0] = static_cast<unsigned char>(std::lround(r / n * 255));
            out[1] = static_cast<unsigned char>(std::lround(g / n * 255));
            out[2] = static_cast<unsigned char>(std::lround(b / n * 255));
            out[3] = static_cast<unsigned char>(std::lround(a / (Samples * Samples) * 255));
        }
    }
    if (!render::WritePngRgba(argv[1], size, size, rgba)) {
        std::fprintf(stderr, "millstead_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
