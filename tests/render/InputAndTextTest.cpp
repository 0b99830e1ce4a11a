// Input mapping, text layout, icons and screenshot files: the renderer's
// parts that need no window.
#include "render/FontAtlas.h"
#include "render/IconArt.h"
#include "render/InputDevices.h"
#include "render/Screenshot.h"
#include "render/TextLayout.h"

#include <SDL_scancode.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

namespace {

// The Layout fixture loads its font from this fixed path, so those tests need the DejaVu fonts
// installed there.
const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Input, ScancodesMapToEngineKeys) {
    using engine::Key;
    // SDL numbers the digit keys 1 to 9 and then 0, so both 0 and 9 are listed: a plain offset
    // from the 0 key would go wrong. Caps Lock covers a key the engine has no name for, which must
    // give Unknown.
    const std::pair<int, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_CAPSLOCK, Key::Unknown},
    };
    for (auto [code, key] : cases) {
        EXPECT_EQ(render::KeyFromScancode(code), key) << code;
    }
}

TEST(Input, StickDeadZoneRescalesAndNeverExceedsOne) {
    const float dz = 0.15f;
    // The length is about 0.112, inside the 0.15 zone, so the result must be exactly zero.
    EXPECT_EQ(render::ApplyStickDeadZone({0.1f, 0.05f}, dz), engine::Vec2(0, 0));
    // A centred stick has no direction; dividing by its zero length would give NaN and fail this
    // comparison.
    EXPECT_EQ(render::ApplyStickDeadZone({0, 0}, dz), engine::Vec2(0, 0));
    EXPECT_NEAR(glm::length(render::ApplyStickDeadZone({1, 0}, dz)), 1.0f, 1e-5f);
    // A square gamepad's corner is clamped to the unit circle.
    engine::Vec2 corner = render::ApplyStickDeadZone({1, 1}, dz);
    // Unclamped, the corner's length of 1.414 would rescale to about 1.49.
    EXPECT_NEAR(glm::length(corner), 1.0f, 1e-5f);
    EXPECT_NEAR(corner.x, corner.y, 1e-6f);
    // Just past the dead zone the output starts near zero, in the same direction.
    engine::Vec2 soft = render::ApplyStickDeadZone({0, -0.2f}, dz);
    // What is left past the zone is stretched over the remaining range: (0.2 - 0.15) / (1 - 0.15),
    // about 0.059, with the sign kept.
    EXPECT_NEAR(soft.y, -(0.05f / 0.85f), 1e-5f);
    EXPECT_EQ(soft.x, 0);
}

TEST(Text, Utf8DecodesAndReplacesBrokenBytes) {
    // Six bytes become three code points: sequences of one, two and three bytes.
    EXPECT_EQ(render::DecodeUtf8("a\xC3\xA9\xE2\x80\xA6"), std::u32string(U"a\u00E9\u2026"));
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    // The bad byte costs one replacement character and decoding resumes at the next byte.
    EXPECT_EQ(render::DecodeUtf8("\xFF"
                                 "b"),
              std::u32string(U"\uFFFDb"));
    // Each stranded byte gets its own replacement character, not one for the whole sequence.
    EXPECT_EQ(render::DecodeUtf8("\xE2\x80"), std::u32string(U"\uFFFD\uFFFD")); // cut short
}

TEST(Text, MissingFontIsReported) {
    EXPECT_THROW(render::Font("/nonexistent/font.ttf"), std::runtime_error);
}

// Lays text out at size 40 and reduces the placed glyphs to their bounding box. The tests compare
// box edges, with y growing upwards from the rect's bottom.
class Layout : public ::testing::Test {
protected:
    render::Font font{FontFile};
    // Columns 0, 1 and 2 align left, centre and right; rows 0, 1 and 2 align top, middle and
    // bottom.
    std::vector<render::PlacedGlyph> Lay(const char* text, glm::vec2 size, int column, int row) {
        return render::LayoutText(font.Face(40), text, {size, 40, column, row});
    }
    // Starts far above any real coordinate so the first glyph replaces it. An empty list returns
    // that start value, so pass only text that yields glyphs.
    static glm::vec2 Min(const std::vector<render::PlacedGlyph>& g) {
        glm::vec2 m(1e9f);
        for (const auto& q : g) {
            m = glm::min(m, q.min);
        }
        return m;
    }
    static glm::vec2 Max(const std::vector<render::PlacedGlyph>& g) {
        glm::vec2 m(-1e9f);
        for (const auto& q : g) {
            m = glm::max(m, q.max);
        }
        return m;
    }
};

TEST_F(Layout, AlignsInsideTheRect) {
    glm::vec2 box(400, 200);
    auto left = Lay("12/20", box, 0, 1);
    auto centre = Lay("12/20", box, 1, 1);
    auto right = Lay("12/20", box, 2, 1);
    ASSERT_EQ(left.size(), 5u);
    // A glyph's ink need not begin exactly at the pen position, hence the few pixels of slack.
    EXPECT_NEAR(Min(left).x, 0, 4);
    EXPECT_NEAR(box.x - Max(right).x, 0, 4);
    // Centred means the gap on the left equals the gap on the right.
    EXPECT_NEAR(Min(centre).x, box.x - Max(centre).x, 4);
    // Middle row: the digits sit around the rect's centre line.
    EXPECT_NEAR((Min(centre).y + Max(centre).y) * 0.5f, box.y * 0.5f, 6);
    auto top = Lay("Go", box, 1, 0);
    auto bottom = Lay("Go", box, 1, 2);
    EXPECT_LE(Max(top).y, box.y + 1);
    // Even the lowest point of the top row lies above the highest point of the bottom row.
    EXPECT_GT(Min(top).y, Max(bottom).y);
    EXPECT_GE(Min(bottom).y, -12); // only the descender may dip below
}

TEST_F(Layout, BreaksAtSpacesAndNewlines) {
    auto one = Lay("collect wood", {2000, 100}, 0, 0);
    // At this width both words do not fit on one line but each fits alone, so the break has to
    // fall at the space.
    auto wrapped = Lay("collect wood", {200, 100}, 0, 0);
    auto broken = Lay("collect\nwood", {2000, 100}, 0, 0);
    // Wrapping moves glyphs without adding or losing any.
    ASSERT_EQ(one.size(), wrapped.size());
    EXPECT_LT(Min(wrapped).y, Min(one).y - 20) << "second line below the first";
    EXPECT_LE(Max(wrapped).x, 200 + 1);
    // A newline and an automatic wrap must drop the second line by the same amount.
    EXPECT_NEAR(Min(broken).y, Min(wrapped).y, 1);
    EXPECT_TRUE(Lay("", {100, 100}, 1, 1).empty());
    // A word longer than the rect stays whole rather than vanishing.
    EXPECT_EQ(Lay("unbreakable", {10, 100}, 0, 0).size(), 11u);
}

TEST_F(Layout, BakedSizesStayCrisp) {
    // Sizes are baked close to what is drawn, so glyphs are never scaled far.
    for (float px : {9.3f, 23.6f, 47.0f, 90.0f, 200.0f}) {
        float baked = render::Font::BakedSize(px);
        // Small sizes may be off by half a pixel and larger ones by 3 percent: 0.5 at 9.3, but 6
        // at 200.
        EXPECT_LE(std::abs(baked - px), std::max(0.5f, px * 0.03f)) << px;
    }
    // Addresses are compared, so both requests must return the very same atlas object and not two
    // equal ones.
    EXPECT_EQ(&font.Face(40), &font.Face(40.2f)) << "one atlas per baked size";
}

TEST(Icons, SpriteNamesPickTheirArt) {
    using render::IconKind;
    const std::pair<const char*, IconKind> cases[] = {
        {"icon_money", IconKind::Coin},
        {"Wood", IconKind::Wood},
        {"stone_icon", IconKind::Stone},
        {"energy", IconKind::Energy},
        {"sound_off", IconKind::SoundOff},
        {"SoundOn", IconKind::SoundOn},
        {"haptic_disabled", IconKind::HapticOff},
        {"guide_arrow", IconKind::Arrow},
        {"icon_build", IconKind::House},
        {"whatever", IconKind::Badge},
        {"icon_watermill", IconKind::WaterMill},
        {"icon_windmill", IconKind::WindMill},
        {"icon_shop", IconKind::Shop},
        {"icon_elevator", IconKind::Elevator},
        {"HapticOff", IconKind::HapticOff},
        // Key words count only at the start of a word.
        {"joystick_knob", IconKind::Circle},
        {"more_info", IconKind::Badge},
        {"dialog_bg", IconKind::Badge},
    };
    for (auto [name, kind] : cases) {
        EXPECT_EQ(render::IconForSprite(name), kind) << name;
    }
}

// The banner shows a mission's sprite: a build mission shows its kind of
// building, a resource mission the art of that resource, an upgrade the plus.
TEST(Icons, EachShippedMissionShowsTheArtOfItsKind) {
    const char* dir = std::getenv("MILLSTEAD_CONTENT_DIR");
    ASSERT_NE(dir, nullptr);
    std::ifstream file(std::filesystem::path(dir) / "assets" / "missions.json");
    ASSERT_TRUE(file) << "missions.json";
    nlohmann::json missions = nlohmann::json::parse(file)["assets"][0]["missions"];
    ASSERT_FALSE(missions.empty());
    using render::IconKind;
    const std::map<std::string, IconKind> resourceArt{
        {"Money", IconKind::Coin}, {"Tree", IconKind::Wood}, {"Stone", IconKind::Stone}};
    for (const auto& m : missions) {
        std::string kind = m["generalMissionType"];
        const std::string object = m.value("objectType", "");
        const auto building = [&object] {
            const std::pair<const char*, IconKind> kinds[] = {
                {"WaterMill", IconKind::WaterMill}, {"WindMill", IconKind::WindMill},
                {"Exchange", IconKind::Shop},       {"Elevator", IconKind::Elevator},
                {"PlayerUpgrade", IconKind::Plus},  {"Income", IconKind::House}};
            for (auto [prefix, art] : kinds) {
                if (object.rfind(prefix, 0) == 0) {
                    return art;
                }
            }
            return IconKind::Badge;
        };
        IconKind want = kind == "Build"     ? building()
                        : kind == "Upgrade" ? IconKind::Plus
                                            : resourceArt.at(m["resourceType"]);
        EXPECT_EQ(render::IconForSprite(m["sprite"].get<std::string>()), want) << m["description"];
    }
}

TEST(Icons, PaintedIconsAreOpaqueInTheMiddleAndClearAtTheCorner) {
    render::Font bold{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    for (auto kind :
         {render::IconKind::Coin, render::IconKind::Wood, render::IconKind::Stone, render::IconKind::Energy,
          render::IconKind::House, render::IconKind::WaterMill, render::IconKind::WindMill,
          render::IconKind::Shop, render::IconKind::Elevator, render::IconKind::Badge}) {
        std::vector<unsigned char> px = render::PaintIcon(kind, 64, &bold, "x");
        ASSERT_EQ(px.size(), 64u * 64u * 4u);
        EXPECT_EQ(px[3], 0) << "corner is transparent";
        size_t centre = (32 * 64 + 32) * 4;
        EXPECT_GT(px[centre + 3], 200) << static_cast<int>(kind);
    }
    // Unmatched names still differ from one another.
    EXPECT_NE(render::PaintIcon(render::IconKind::Badge, 32, &bold, "alpha"),
              render::PaintIcon(render::IconKind::Badge, 32, &bold, "omega"));
}

TEST(Screenshot, WritesAnUprightPngAndNoFileOnFailure) {
    // 2 x 2, bottom row first as GL reads it: bottom red, top blue.
    std::vector<unsigned char> rgb{255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    auto path = std::filesystem::temp_directory_path() / "millstead_shot_test.png";
    ASSERT_TRUE(render::WritePng(path.string(), 2, 2, rgb));
    int w = 0, h = 0, n = 0;
    // The final 3 forces three channels, making each row of the loaded image 6 bytes.
    unsigned char* img = stbi_load(path.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(img[2], 255) << "first file row is the top (blue)";
    // Skip one row (6 bytes) and one pixel (3 bytes) to reach the red channel of the bottom right
    // pixel.
    EXPECT_EQ(img[9], 255) << "last file row is the bottom (red)";
    stbi_image_free(img);
    std::filesystem::remove(path);

    EXPECT_FALSE(render::WritePng("/nonexistent/dir/shot.png", 2, 2, rgb));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/dir/shot.png.part"));
    // A 4 x 4 image needs 48 bytes and the buffer holds 12, so the call must refuse it.
    EXPECT_FALSE(render::WritePng(path.string(), 4, 4, rgb)) << "too few pixels";
}

} // namespace
