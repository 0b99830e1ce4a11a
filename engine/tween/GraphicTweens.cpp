// Tweens of what is drawn: UI colours, alphas and fills, material colours.
#include "engine/render_data/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Image.h"

namespace engine {

Tween TweenService::Color(Graphic& graphic, const engine::Color& end, float duration) {
    // The lambdas capture a bare pointer, which does not keep the graphic alive, so it must still
    // exist whenever either of them runs.
    Graphic* g = &graphic;
    return Start(ValueAccess<engine::Color>::Of([g] { return g->color; },
                                                [g](const engine::Color& c) { g->color = c; }),
                 end, duration, graphic);
}

Tween TweenService::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Start(ValueAccess<float>::Of([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }), alpha,
                 duration, graphic);
}

Tween TweenService::FillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    // The end amount is handed on as given; no range is enforced at this point.
    return Start(
        ValueAccess<float>::Of([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }), end,
        duration, image);
}

// The renderer's own material, so the shared one and other renderers keep
// their colour.
Tween TweenService::Color(MeshRenderer& renderer, const engine::Color& end, float duration) {
    MeshRenderer* r = &renderer;
    // Reading goes through DrawColor and only the setter calls material(), so it is the writes
    // that go to the renderer's own material.
    return Start(ValueAccess<engine::Color>::Of([r] { return r->DrawColor(); },
                                                [r](const engine::Color& c) { r->material().color = c; }),
                 end, duration, renderer);
}

} // namespace engine
