#pragma once
// A sprite drawn in a rect, optionally only partly (a progress ring, a bar).
#include "engine/render_data/Material.h"
#include "engine/render_data/Sprite.h"
#include "engine/ui/Graphic.h"

#include <utility>

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <class E> struct EnumNames;
template <> struct EnumNames<ImageType> {
    static constexpr std::pair<ImageType, const char*> values[] = {{ImageType::Simple, "Simple"},
                                                                   {ImageType::Filled, "Filled"}};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {{FillMethod::Horizontal, "Horizontal"},
                                                                    {FillMethod::Vertical, "Vertical"},
                                                                    {FillMethod::Radial360, "Radial360"}};
};

class Image : public Graphic {
public:
    SpriteId sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom,
    // 1 right, 2 top, 3 left (where the fill starts).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    const Material* material = nullptr;

    float fillAmount() const { return fill; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    template <class F> static void Fields(F& f) {
        Graphic::Fields(f);
        f("sprite", &Image::sprite);
        f("imageType", &Image::type); // "type" names the component in content
        f("fillMethod", &Image::fillMethod);
        f("fillOrigin", &Image::fillOrigin);
        f("fillClockwise", &Image::fillClockwise);
        f("fillAmount", &Image::fill);
        f("preserveAspect", &Image::preserveAspect);
        f("material", &Image::material);
    }

    void Awake() override { SetFillAmount(fill); }

private:
    float fill = 1;
};

} // namespace engine
