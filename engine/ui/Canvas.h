#pragma once
// Root of a UI tree. A screen-space canvas covers the window and scales its
// layout from a reference resolution; a world-space canvas is placed by its
// transform (the renderer turns it to the camera where asked).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <utility>

namespace engine {

enum class CanvasMode { ScreenSpace, WorldSpace };

template <class E> struct EnumNames;
template <> struct EnumNames<CanvasMode> {
    static constexpr std::pair<CanvasMode, const char*> values[] = {{CanvasMode::ScreenSpace, "ScreenSpace"},
                                                                    {CanvasMode::WorldSpace, "WorldSpace"}};
};

class Canvas : public Component {
public:
    using RegistryTag = Canvas; // the renderer draws the root ones every frame
    CanvasMode renderMode = CanvasMode::ScreenSpace;
    Vec2 referenceResolution{1080, 1920};
    // 0 follows the width, 1 the height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    // Higher draws later (on top) and is hit first.
    int sortingOrder = 0;
    // World-space canvases: metres per canvas unit.
    float worldScale = 0.01f;
    // World-space canvases: drawn after the others and over whatever stands
    // in front of them, for labels that must be read wherever they are.
    bool drawOverScene = false;

    bool isScreenSpace() const { return renderMode == CanvasMode::ScreenSpace; }
    // Pixels per canvas unit on the current screen (1 for world space).
    float ScaleFactor() const;
    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
    // The outermost canvas above (or on) the object, which owns its layout.
    Canvas* rootCanvas() const;

    template <class F> static void Fields(F& f) {
        f("renderMode", &Canvas::renderMode);
        f("referenceResolution", &Canvas::referenceResolution);
        f("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
        f("sortingOrder", &Canvas::sortingOrder);
        f("worldScale", &Canvas::worldScale);
        f("drawOverScene", &Canvas::drawOverScene);
    }
};

} // namespace engine
