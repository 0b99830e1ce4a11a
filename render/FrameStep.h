#pragma once
// One frame of the game on any platform: the world's tick, then the 3D pass
// and the canvases drawn into the current GL context. The desktop window and
// the page each drive it from their own loop and own the context.
#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
class World;
}

namespace render {

class MeshPass;
class SceneTarget;
class UiPass;
struct MeshDraw;
struct ParticleDot;

class FrameStep {
public:
    // Builds the renderer in the current context; throws std::runtime_error
    // when a shader does not build or a font cannot be read.
    explicit FrameStep(engine::World& world);
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;
    ~FrameStep();

    // The drawable's size in pixels: the world's screen and the GL viewport.
    void Resize(int pixelW, int pixelH);
    // The share of the screen's width and height the 3D scene is drawn at
    // (0.25..1, default 1; the UI is always drawn at full resolution). Below
    // 1 the scene goes into a texture of its own, stretched onto the screen
    // by one full-screen draw, which costs a software rasterizer more than
    // even a 0.5 scale saves it: a choice for screens where a GPU's pixels
    // are the bound.
    void SetRenderScale(float scale) { sceneScale = std::clamp(scale, 0.25f, 1.0f); }
    float renderScale() const { return sceneScale; }
    // Steps the world by dt; false once the world asks to quit (draw nothing then).
    bool Tick(float dt);
    void Draw();
    int drawCalls() const;

    // Seconds measured since the last frame, as a step: a stall (a dragged
    // window, a page in the background) moves the game at most 0.1 s.
    static float ClampedDelta(double seconds);

private:
    engine::World& world;
    std::unique_ptr<MeshPass> meshes;
    std::unique_ptr<UiPass> ui;
    std::unique_ptr<SceneTarget> target;
    float sceneScale = 1;
    int screenW = 1, screenH = 1;
    std::vector<MeshDraw> items;
    std::vector<ParticleDot> dots;
};

} // namespace render
