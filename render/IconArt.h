#pragma once
// The game's icons, painted in code from distance-field shapes into RGBA
// images: money, wood, stone, energy and the HUD's symbols. A sprite name is
// matched by the words it contains; a name nothing matches still gets a
// distinct badge with its initial, so missing art is visible but not ugly.
#include <string_view>
#include <vector>

namespace render {

class Font;

enum class IconKind {
    Coin,
    Wood,
    Stone,
    Energy,
    House,
    WaterMill,
    WindMill,
    Shop,
    Elevator,
    Arrow,
    Star,
    Check,
    Cross,
    Plus,
    Lock,
    SoundOn,
    SoundOff,
    HapticOn,
    HapticOff,
    Gear,
    Circle,
    Ring,
    Hand,
    Badge
};

IconKind IconForSprite(std::string_view spriteName);

// A square RGBA image (size * size * 4 bytes, rows top to bottom).
std::vector<unsigned char> PaintIcon(IconKind kind, int size, const Font* symbols, std::string_view name);

} // namespace render
