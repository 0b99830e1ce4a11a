#include "render/FrameStep.h"

#include "engine/camera/Camera.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "render/Gl.h"
#include "render/MeshPass.h"
#include "render/SceneCollect.h"
#include "render/UiPass.h"

#include <algorithm>

namespace render {

FrameStep::FrameStep(engine::World& w)
    : world(w), meshes(std::make_unique<MeshPass>()), ui(std::make_unique<UiPass>()) {}

FrameStep::~FrameStep() = default;

void FrameStep::Resize(int pixelW, int pixelH) {
    world.SetScreenSize(std::max(pixelW, 1), std::max(pixelH, 1));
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
    ui->DrawScreenSpace(world, screen);
}

int FrameStep::drawCalls() const {
    return meshes->drawCalls() + ui->drawCalls();
}

float FrameStep::ClampedDelta(double seconds) {
    return static_cast<float>(std::clamp(seconds, 0.0, 0.1));
}

} // namespace render
