#pragma once
// Draws the engine's canvases: world-space ones in the 3D view (rings on the
// ground, price labels, "+N" over the player), then screen-space ones over
// everything, canvases by sorting order and elements in hierarchy order.
#include "render/FontAtlas.h"
#include "render/MeshPass.h"
#include "render/UiBatch.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class World;
class Canvas;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace render {

class UiPass {
public:
    UiPass();
    ~UiPass();

    void DrawWorldSpace(engine::World& world, const CameraView& camera, glm::vec2 screen);
    // Particles as round dots turned to the camera.
    void DrawParticles(const std::vector<struct ParticleDot>& dots, const CameraView& camera);
    void DrawScreenSpace(engine::World& world, glm::vec2 screen);
    int drawCalls() const { return batch.drawCalls(); }
    void BeginFrame() { batch.BeginFrame(); }

private:
    // Maps rect units of one canvas into the batch's space.
    struct Space {
        glm::mat4 toSpace{1};
        glm::mat4 toClip{1}; // the batch's matrix

        float pixelsPerUnit = 1;
        bool screen = true;
    };
    void DrawCanvas(engine::Canvas& canvas, const Space& space);
    // The canvas's own rotation is already in `space`; its elements turn it further.
    void DrawObject(engine::GameObject& object, const Space& space, bool canvasRoot = false);
    void DrawImage(const engine::Image& image, const Space& space);
    void DrawText(const engine::Text& text, const Space& space);
    void DrawSlider(const engine::GameObject& object, const Space& space);
    void DrawJoystick(const engine::GameObject& object, const Space& space);
    // True when a rect (in canvas units) lies wholly outside one side of the view.
    static bool OutOfView(const Space& space, glm::vec2 min, glm::vec2 size);
    void RectQuad(const Space& space, glm::vec2 min, glm::vec2 size, const QuadStyle& style, unsigned texture,
                  Texels texels = Texels::Colour);
    unsigned IconTexture(const std::string& sprite);
    unsigned FaceTexture(FontFace& face);

    UiBatch batch;
    glm::vec2 screenSize{0}; // of the screen-space pass being drawn
    Font regular, bold;
    std::map<std::string, unsigned> icons;
    std::vector<unsigned> faceTextures;
};

} // namespace render
