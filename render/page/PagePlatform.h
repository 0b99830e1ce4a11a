#pragma once
// The game in a web page: the canvas (a WebGL2 context that the "gl" imports
// draw into), pointer and key events, sound pulled block by block, and the
// page's visibility. The page reaches it through the reactor's exports.
#include "render/FrameStep.h"
#include "render/TouchTracker.h"
#include "render/page/PageAudio.h"

#include <vector>

namespace engine {
class World;
}

namespace render {

enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

class PagePlatform {
public:
    // Sizes are the canvas's drawing buffer in pixels. Throws as FrameStep does.
    PagePlatform(engine::World& world, int pixelW, int pixelH);
    ~PagePlatform();
    PagePlatform(const PagePlatform&) = delete;
    PagePlatform& operator=(const PagePlatform&) = delete;

    void Resize(int pixelW, int pixelH);
    // In drawing-buffer pixels from the canvas's top-left corner; every pointer
    // (finger, pen or mouse) is a touch with its own id.
    void Pointer(PointerPhase phase, int id, float x, float y);
    void Key(bool down, int scancode);
    // The gamepad's stick, dead zone applied by the page: x right, y forward.
    void Stick(float x, float y);
    // Hidden: the game pauses in the background (World::SetInBackground: it
    // stands still and its sound fades out, unless the player keeps it
    // running), and what was held is let go.
    void SetVisible(bool shown);
    // Steps and draws one frame; false once the world asks to quit.
    bool Frame(double dt);

    // Starts the sound at the context's rate; the frames the page should pull per block.
    int OpenAudio(int sampleRate);
    // frames * 2 interleaved stereo floats, valid until the next call.
    const float* RenderAudio(int frames);

private:
    engine::World& world;
    FrameStep step;
    TouchTracker touches;
    PageAudioSink sink;
    std::vector<float> block;
    int height = 1;
    bool visible = true;
};

} // namespace render
