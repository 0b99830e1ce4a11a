#include "render/page/PagePlatform.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "render/KeyCodes.h"

#include <algorithm>
#include <memory>

namespace render {
namespace {

// About 10 ms at 48 kHz, as the desktop's device buffer.
constexpr int BlockFrames = 512;

} // namespace

PagePlatform::PagePlatform(engine::World& w, int pixelW, int pixelH) : world(w), step(w) {
    Resize(pixelW, pixelH);
}

PagePlatform::~PagePlatform() {
    world.GetService<engine::AudioService>().DetachDevice();
}

void PagePlatform::Resize(int pixelW, int pixelH) {
    height = std::max(pixelH, 1);
    step.Resize(pixelW, pixelH);
}

void PagePlatform::Pointer(PointerPhase phase, int id, float x, float y) {
    const engine::Vec2 p(x, static_cast<float>(height) - y);
    switch (phase) {
    case PointerPhase::Down:
        touches.Down(id, p);
        break;
    case PointerPhase::Move:
        touches.Move(id, p);
        break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
        touches.Up(id, p);
        break;
    }
}

void PagePlatform::Key(bool down, int scancode) {
    const engine::Key key = KeyFromScancode(scancode);
    if (key == engine::Key::Unknown) {
        return;
    }
    if (down) {
        world.input().PressKey(key);
    } else {
        world.input().ReleaseKey(key);
    }
}

void PagePlatform::Stick(float x, float y) {
    world.input().SetStick({std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)});
}

void PagePlatform::SetVisible(bool shown) {
    if (!shown && visible) {
        touches.Clear();
        world.input().SetStick({0, 0});
    }
    visible = shown;
    world.SetInBackground(!shown);
}

bool PagePlatform::Frame(double dt) {
    if (world.paused()) {
        return true;
    }
    touches.Frame(world.input());
    if (!step.Tick(FrameStep::ClampedDelta(dt))) {
        return false;
    }
    step.Draw();
    return true;
}

int PagePlatform::OpenAudio(int sampleRate) {
    auto& audio = world.GetService<engine::AudioService>();
    if (!audio.HasDevice()) {
        audio.AttachDevice(std::make_unique<PageAudioDevice>(sink, sampleRate));
    }
    return BlockFrames;
}

const float* PagePlatform::RenderAudio(int frames) {
    const size_t n = static_cast<size_t>(std::max(frames, 0));
    if (block.size() < n * 2) {
        block.resize(n * 2);
    }
    sink.Render(block.data(), n);
    return block.data();
}

} // namespace render
