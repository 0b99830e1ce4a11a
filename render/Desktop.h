#pragma once
// The desktop game: a window, the renderer and the input devices around a
// world whose scene the app has already loaded.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace render {

struct DesktopOptions {
    // 0: portrait 720 x 1280, or the largest portrait size that fits the display.
    int width = 0;
    int height = 0;
    // Written from the last frame before the loop ends.
    std::optional<std::string> screenshotPath;
    int frames = 0; // 0: until the window is closed
    bool vsync = true;
    // Seconds per frame when above 0 (scripted runs and screenshots: the same
    // run every time, as headless); otherwise the measured frame time, clamped.
    float fixedStep = 0;
    // Called before each frame's tick with the game time so far (scripted input).
    std::function<void(engine::World&, double time)> beforeFrame;
    // Called once each frame is drawn: every path it returns gets a PNG of that frame.
    std::function<std::vector<std::string>(engine::World&)> picturesOfFrame;
    // Prints the average frame time (CPU tick, draw and swap) when the loop ends.
    bool profile = false;
    // The 3D scene's resolution as a share of the window's (FrameStep::SetRenderScale).
    float renderScale = 1;
};

// Whether a window can be opened at all (an X or Wayland display is reachable).
bool DisplayAvailable();

// Runs the game until it is closed, the frame count is reached or the world
// asks to quit. Returns a process exit code (0 fine, 1 window or GL failure).
int RunDesktop(engine::World& world, const DesktopOptions& options);

} // namespace render
