#include "render/UiPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "render/Gl.h"
#include "render/IconArt.h"
#include "render/PanelCorners.h"
#include "render/SceneCollect.h"
#include "render/TextLayout.h"
#include "render/UiRotation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

#if defined(__wasm__)
// The page ships the fonts in its content folder.
const char* RegularFont = "/content/fonts/DejaVuSans.ttf";
const char* BoldFont = "/content/fonts/DejaVuSans-Bold.ttf";
#else
const char* RegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* BoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
#endif
constexpr int IconSize = 128;

glm::vec4 ToVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The mipmaps let one icon be drawn much smaller than it was painted without shimmering. The
// caller owns the returned texture.
unsigned Upload(const unsigned char* rgba, int w, int h) {
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// Takes the alignment values as running row by row, three to a row, in the codes TextBox uses.
// Value 5 gives column 2 and row 1: right, middle.
int Column(engine::TextAlignment a) {
    return static_cast<int>(a) % 3;
}
int Row(engine::TextAlignment a) {
    return static_cast<int>(a) / 3;
}

} // namespace

UiPass::UiPass() : regular(RegularFont), bold(BoldFont) {}

// Deletes GL textures, so the GL context must still be current here.
UiPass::~UiPass() {
    for (auto& [name, tex] : icons) {
        glDeleteTextures(1, &tex);
    }
    for (unsigned tex : faceTextures) {
        glDeleteTextures(1, &tex);
    }
}

// Returns 0 for an image without a sprite, which the batch replaces with its white texture.
// Otherwise the icon is painted and uploaded the first time its name comes up and served from the
// map after that.
unsigned UiPass::IconTexture(const std::string& sprite) {
    if (sprite.empty()) {
        return 0;
    }
    if (auto it = icons.find(sprite); it != icons.end()) {
        return it->second;
    }
    std::vector<unsigned char> rgba = PaintIcon(IconForSprite(sprite), IconSize, &bold, sprite);
    unsigned tex = Upload(rgba.data(), IconSize, IconSize);
    icons[sprite] = tex;
    return tex;
}

unsigned UiPass::FaceTexture(FontFace& face) {
    if (face.texture == 0) {
        // One byte per texel, drawn as white with the coverage in alpha
        // (Texels::Coverage): a quarter of the memory and upload of a colour atlas.
        glGenTextures(1, &face.texture);
        glBindTexture(GL_TEXTURE_2D, face.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.atlasSize, face.atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     face.alpha.data());
        // Glyphs are baked at the drawn size: no mipmaps, no blur.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::vector<unsigned char>().swap(face.alpha);
        faceTextures.push_back(face.texture);
    }
    return face.texture;
}

// A rect counts as out only when all four corners lie beyond the same clip plane, such as corners
// at x 1.2 and 3 with w 1. Comparing with w rather than dividing by it also copes with corners
// behind the camera. Some rects that cannot be seen still pass, for instance past a corner of the
// view, which costs a draw but loses nothing.
bool UiPass::OutOfView(const Space& space, glm::vec2 min, glm::vec2 size) {
    glm::mat4 m = space.toClip * space.toSpace;
    glm::vec4 c[4] = {m * glm::vec4(min, 0, 1), m * glm::vec4(min.x + size.x, min.y, 0, 1),
                      m * glm::vec4(min + size, 0, 1), m * glm::vec4(min.x, min.y + size.y, 0, 1)};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            bool allOut = true;
            for (const glm::vec4& p : c) {
                allOut = allOut && sign * p[axis] > p.w;
            }
            if (allOut) {
                return true;
            }
        }
    }
    return false;
}

void UiPass::RectQuad(const Space& space, glm::vec2 min, glm::vec2 size, const QuadStyle& style,
                      unsigned texture, Texels texels) {
    glm::vec3 o(space.toSpace * glm::vec4(min, 0, 1));
    glm::vec3 x(space.toSpace * glm::vec4(size.x, 0, 0, 0));
    glm::vec3 y(space.toSpace * glm::vec4(0, size.y, 0, 0));
    batch.Quad(o, x, y, size, style, texture, texels);
}

namespace {

// The image's colour, tinted by its material and by its button's state; a
// pressed button also sinks a little into its rect.
glm::vec4 ImageColor(const engine::Image& image, engine::ScreenRect& rect) {
    glm::vec4 color = ToVec(image.color);
    if (image.material != nullptr) {
        color *= ToVec(image.material->color);
    }
    const auto* button = image.gameObject().GetComponent<engine::Button>();
    if (button == nullptr) {
        return color;
    }
    if (!button->interactable) {
        float grey = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
        return glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f) * 0.8f, color.a);
    }
    if (button->pressed()) {
        glm::vec2 shrink = rect.size * 0.04f;
        rect.min += shrink;
        rect.size -= shrink * 2.0f;
        return glm::vec4(glm::vec3(color) * 0.78f, color.a);
    }
    return color;
}

// A filled image's part of its rect; false when none of it shows.
bool ApplyFill(const engine::Image& image, QuadStyle& style) {
    if (image.type != engine::ImageType::Filled) {
        return true;
    }
    style.fill = image.fillMethod == engine::FillMethod::Horizontal ? FillMode::Horizontal
                 : image.fillMethod == engine::FillMethod::Vertical ? FillMode::Vertical
                                                                    : FillMode::Radial;
    style.fillAmount = image.fillAmount();
    style.fillOrigin = image.fillOrigin;
    style.clockwise = image.fillClockwise;
    return style.fillAmount > 0;
}

} // namespace

void UiPass::DrawImage(const engine::Image& image, const Space& space) {
    const engine::RectTransform* rt = image.rectTransform();
    if (rt == nullptr) {
        return;
    }
    engine::ScreenRect r = rt->Rect();
    QuadStyle style;
    style.color = ImageColor(image, r);
    unsigned tex = IconTexture(image.sprite);
    // A backdrop stretched over its parent covers it evenly, corners and all.
    const bool stretched = rt->anchorMin == glm::vec2(0) && rt->anchorMax == glm::vec2(1);
    if (image.sprite.empty() && !stretched) {
        style.cornerRadius = PanelCornerRadius(r.min, r.size,
                                               space.screen && space.toSpace == glm::mat4(1)
                                                   ? std::optional<glm::vec2>(screenSize)
                                                   : std::nullopt);
    }
    glm::vec2 size = r.size;
    glm::vec2 min = r.min;
    if (!image.sprite.empty() && image.preserveAspect) {
        float side = std::min(size.x, size.y);
        min += (size - glm::vec2(side)) * 0.5f;
        size = glm::vec2(side);
    }
    if (!ApplyFill(image, style) || style.color.a <= 0.001f) {
        return;
    }
    // Off-screen world labels (price discs, rings far away) cost a draw call
    // each when their texture differs from the last one.
    if (!space.screen && OutOfView(space, min, size)) {
        return;
    }
    RectQuad(space, min, size, style, tex);
}

void UiPass::DrawText(const engine::Text& text, const Space& space) {
    const engine::RectTransform* rt = text.rectTransform();
    if (rt == nullptr || text.text.empty() || text.color.a <= 0.001f) {
        return;
    }
    engine::ScreenRect r = rt->Rect();
    float scale = space.screen ? rt->Scale() : 1.0f;
    float fontUnits = text.fontSize * scale;
    // A label out of view needs no layout, and no atlas baked for its size.
    if (!space.screen && OutOfView(space, r.min - glm::vec2(fontUnits), r.size + glm::vec2(fontUnits * 2))) {
        return;
    }
    Font& font = text.bold ? bold : regular;
    FontFace& face = font.Face(fontUnits * space.pixelsPerUnit);
    unsigned tex = FaceTexture(face);
    TextBox box{r.size, fontUnits, Column(text.alignment), Row(text.alignment)};
    std::vector<PlacedGlyph> glyphs = LayoutText(face, text.text, box);
    glm::vec4 color = ToVec(text.color);
    auto emit = [&](glm::vec2 offset, glm::vec4 c) {
        for (const PlacedGlyph& g : glyphs) {
            QuadStyle s;
            s.color = c;
            s.uv = {g.uvMin, g.uvMax};
            RectQuad(space, r.min + g.min + offset, g.max - g.min, s, tex, Texels::Coverage);
        }
    };
    // Light labels get a soft drop shadow so they read over the bright map;
    // on the map itself (pads, floats over the player) a dark outline, since
    // they lie on pale floors and grass.
    float luma = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
    if (luma > 0.6f && !space.screen) {
        const float w = fontUnits * 0.06f;
        const glm::vec4 edge{0.1f, 0.12f, 0.2f, color.a * 0.9f};
        for (const glm::vec2 d :
             {glm::vec2{1, 0}, glm::vec2{-1, 0}, glm::vec2{0, 1}, glm::vec2{0, -1}, glm::vec2{0.7f, 0.7f},
              glm::vec2{-0.7f, 0.7f}, glm::vec2{0.7f, -0.7f}, glm::vec2{-0.7f, -0.7f}}) {
            emit(d * w, edge);
        }
    } else if (luma > 0.6f) {
        emit({0, -fontUnits * 0.06f}, {0.1f, 0.12f, 0.2f, color.a * 0.45f});
    }
    emit({0, 0}, color);
}

void UiPass::DrawSlider(const engine::GameObject& object, const Space& space) {
    const auto* slider = object.GetComponent<engine::Slider>();
    const auto* rt = object.GetComponent<engine::RectTransform>();
    // An image on the slider itself is its back; images below it are its own
    // art, which draws itself.
    const bool ownBack = object.GetComponent<engine::Image>() != nullptr;
    if (slider == nullptr || rt == nullptr ||
        object.GetComponentsInChildren<engine::Image>().size() > (ownBack ? 1u : 0u)) {
        return;
    }
    engine::ScreenRect r = rt->Rect();
    float radius = r.size.y * 0.5f;
    if (!ownBack) {
        QuadStyle back;
        back.color = {0.12f, 0.14f, 0.22f, 0.55f};
        back.cornerRadius = radius;
        RectQuad(space, r.min, r.size, back, 0);
    }
    float t = slider->normalizedValue();
    if (t > 0) {
        QuadStyle fill;
        fill.color = {0.45f, 0.85f, 0.3f, 1};
        fill.cornerRadius = radius * 0.8f;
        glm::vec2 inset(r.size.y * 0.15f);
        glm::vec2 full = r.size - inset * 2.0f;
        RectQuad(space, r.min + inset, {std::max(full.x * t, full.y), full.y}, fill, 0);
    }
}

// All three parts are squares whose corner radius is half their side, which makes them circles.
// With a range of 50 the disc has radius 60, its ring is 3.5 thick and the knob has radius 25. The
// knob comes last so that it covers the ring.
void UiPass::DrawJoystick(const engine::GameObject& object, const Space& space) {
    const auto* stick = object.GetComponent<engine::Joystick>();
    const auto* rt = object.GetComponent<engine::RectTransform>();
    if (stick == nullptr || rt == nullptr || !stick->IsDragging()) {
        return;
    }
    float range = stick->handleRange * rt->Scale();
    glm::vec2 base = stick->BasePosition(), handle = stick->HandlePosition();
    QuadStyle disc;
    disc.color = {0.1f, 0.12f, 0.2f, 0.28f};
    disc.cornerRadius = range * 1.2f;
    RectQuad(space, base - glm::vec2(range * 1.2f), glm::vec2(range * 2.4f), disc, 0);
    QuadStyle ring;
    ring.color = {1, 1, 1, 0.75f};
    ring.cornerRadius = range * 1.2f;
    ring.ring = range * 0.07f;
    RectQuad(space, base - glm::vec2(range * 1.2f), glm::vec2(range * 2.4f), ring, 0);
    QuadStyle knob;
    knob.color = {1, 1, 1, 0.95f};
    knob.cornerRadius = range * 0.5f;
    RectQuad(space, handle - glm::vec2(range * 0.5f), glm::vec2(range), knob, 0);
}

// Draws an object's own graphics first, then its slider, then its children in order, so children
// cover their parent and later siblings cover earlier ones. An inactive object hides its whole
// subtree.
void UiPass::DrawObject(engine::GameObject& object, const Space& parentSpace, bool canvasRoot) {
    if (!object.activeInHierarchy()) {
        return;
    }
    // Unturned elements draw in their parent's space without a copy.
    Space turned;
    // A canvas root is left out because the Space it is given already stands for the canvas
    // itself.
    const bool turns = !canvasRoot && ElementToSpace(object, parentSpace.toSpace, turned.toSpace);
    if (turns) {
        // ElementToSpace is handed only toSpace to fill, so the other fields are carried over by
        // hand. A field added to Space needs a line here too, or everything below a turned element
        // loses it.
        turned.toClip = parentSpace.toClip;
        turned.pixelsPerUnit = parentSpace.pixelsPerUnit;
        turned.screen = parentSpace.screen;
    }
    // Refers to a local when the element is turned. That is sound for the recursion below, which
    // ends before this call returns, but the reference must not be kept any longer.
    const Space& space = turns ? turned : parentSpace;
    if (object.GetComponent<engine::Joystick>() != nullptr) {
        DrawJoystick(object, space);
        // Leaving here also skips the joystick's own graphics and its children.
        return; // shown only while dragged, where the drag began
    }
    for (engine::Graphic* g : object.GetComponents<engine::Graphic>()) {
        if (!g->IsDrawn()) {
            continue;
        }
        // Graphics that are neither an image nor a text are passed over, so a new kind needs its
        // own branch here.
        if (auto* image = dynamic_cast<engine::Image*>(g)) {
            DrawImage(*image, space);
        } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
            DrawText(*text, space);
        }
    }
    if (auto* slider = object.GetComponent<engine::Slider>();
        slider != nullptr && slider->isActiveAndEnabled()) {
        DrawSlider(object, space);
    }
    for (engine::Transform* child : object.transform().children()) {
        DrawObject(child->gameObject(), space);
    }
}

void UiPass::DrawCanvas(engine::Canvas& canvas, const Space& space) {
    DrawObject(canvas.gameObject(), space, true);
}

namespace {

// A canvas nested in another is left out because DrawObject reaches it through its parent; listing
// it as well would draw it twice.
std::vector<engine::Canvas*> RootCanvases(engine::World& world, bool screen) {
    std::vector<engine::Canvas*> out;
    world.scene().ForEachRegistered<engine::Canvas>([&out, screen](engine::Canvas& c) {
        if (c.isActiveAndEnabled() && c.rootCanvas() == &c && c.isScreenSpace() == screen) {
            out.push_back(&c);
        }
    });
    // Higher sorting orders are drawn later and so end up on top. The stable sort keeps canvases
    // of equal order in the sequence the scene lists them, so they do not swap places between
    // frames.
    std::stable_sort(out.begin(), out.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

} // namespace

void UiPass::DrawWorldSpace(engine::World& world, const CameraView& camera, glm::vec2 screen) {
    std::vector<engine::Canvas*> canvases = RootCanvases(world, false);
    if (canvases.empty()) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-4, -4);
    batch.Begin(camera.projection * camera.view);
    float focal = screen.y * 0.5f * camera.projection[1][1];
    // The canvases drawn over the scene come last, with no depth test.
    for (const bool over : {false, true}) {
        if (over) {
            batch.Flush();
            glDisable(GL_DEPTH_TEST);
        }
        for (engine::Canvas* c : canvases) {
            if (c->drawOverScene != over) {
                continue;
            }
            Space space;
            space.screen = false;
            space.toClip = camera.projection * camera.view;
            space.toSpace =
                c->transform().localToWorldMatrix() * glm::scale(glm::mat4(1), glm::vec3(c->worldScale));
            glm::vec3 origin(space.toSpace[3]);
            float unit = glm::length(glm::vec3(space.toSpace[0])); // metres per canvas unit
            float depth = std::max(glm::dot(origin - camera.position, camera.forward), 0.1f);
            space.pixelsPerUnit = std::max(unit * focal / depth, 0.05f);
            DrawCanvas(*c, space);
        }
    }
    batch.Flush();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Dots are blended in the order given, without sorting by depth. They are tested against the
// scene's depth but leave it unchanged, so one dot does not cut a hole in another.
void UiPass::DrawParticles(const std::vector<ParticleDot>& dots, const CameraView& camera) {
    if (dots.empty()) {
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    batch.Begin(camera.projection * camera.view);
    // Together with the camera's up vector this spans the view plane, which turns every dot
    // squarely to the camera.
    glm::vec3 right = glm::normalize(glm::cross(camera.up, camera.forward));
    for (const ParticleDot& d : dots) {
        QuadStyle s;
        s.color = d.color;
        s.cornerRadius = d.size * 0.5f;
        glm::vec3 x = right * d.size, y = camera.up * d.size;
        // A dot's position is its centre while Quad wants a corner, hence the shift by half of
        // both edges. The corner radius of half the size makes the square a circle.
        batch.Quad(d.position - (x + y) * 0.5f, x, y, glm::vec2(d.size), s, 0);
    }
    batch.Flush();
    glDepthMask(GL_TRUE);
}

void UiPass::DrawScreenSpace(engine::World& world, glm::vec2 screen) {
    // DrawImage reads this when it works out panel corners, so it has to be set before any canvas
    // is drawn.
    screenSize = screen;
    // Screen canvases lie over the 3D picture whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Maps one unit to one pixel, with the origin at the bottom left and y growing upwards.
    batch.Begin(glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1.0f, 1.0f));
    for (engine::Canvas* c : RootCanvases(world, true)) {
        DrawCanvas(*c, Space{});
    }
    batch.Flush();
}

} // namespace render
