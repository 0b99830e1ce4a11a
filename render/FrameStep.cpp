#include "render/FrameStep.h"

#include "engine/camera/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "render/Gl.h"
#include "render/MeshPass.h"
#include "render/SceneCollect.h"
#include "render/SceneTarget.h"
#include "render/UiPass.h"

#include <algorithm>
#include <cmath>

namespace render {

FrameStep::FrameStep(engine::World& w)
    : world(w), meshes(std::make_unique<MeshPass>()), ui(std::make_unique<UiPass>()),
      target(std::make_unique<SceneTarget>()) {}

FrameStep::~FrameStep() = default;

void FrameStep::Resize(int pixelW, int pixelH) {
    screenW = std::max(pixelW, 1);
    screenH = std::max(pixelH, 1);
    world.SetScreenSize(screenW, screenH);
    glViewport(0, 0, pixelW, pixelH);
}

bool FrameStep::Tick(float dt) {
    world.Tick(dt);
    return !world.quitRequested();
}

void FrameStep::Draw() {
    glm::vec2 screen = world.screenSize();
    const engine::SceneSettings& look = world.content().sceneSettings();
    engine::Camera* camera = engine::Camera::main();
    CameraView view;
    items.clear();
    dots.clear();
    if (camera != nullptr) {
        view = ViewOf(*camera);
        CollectMeshes(world, items);
        CollectParticles(world, dots);
    }
    // A lower resolution for the 3D scene only: its own buffers, stretched
    // onto the screen before the UI goes over it.
    const float scale = sceneScale;
    const bool scaled = scale < 1 && camera != nullptr &&
                        target->Bind(std::max(1, static_cast<int>(std::lround(screenW * scale))),
                                     std::max(1, static_cast<int>(std::lround(screenH * scale))));
    glClearColor(look.skyColor[0], look.skyColor[1], look.skyColor[2], 1);
    glClearStencil(0);
    // Where the ground fills the view, clearing the colour would only be painted over.
    const bool covered = camera != nullptr && CoversView(items, view);
    glClear((covered ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ui->BeginFrame();
    if (camera != nullptr) {
        meshes->Draw(items, view, look);
        ui->DrawParticles(dots, view);
        ui->DrawWorldSpace(world, view, screen);
    }
    // The screen's own depth and stencil are left as they are: the UI tests neither.
    if (scaled) {
        target->Present(screenW, screenH);
    }
    ui->DrawScreenSpace(world, screen);
}

int FrameStep::drawCalls() const {
    return meshes->drawCalls() + ui->drawCalls();
}

float FrameStep::ClampedDelta(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, 0.1));
}

} // namespace render
