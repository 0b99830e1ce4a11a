#include "render/Desktop.h"

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"
#include "render/FrameStep.h"
#include "render/InputDevices.h"
#include "render/Screenshot.h"
#include "render/SdlAudio.h"
#include "render/WindowPresence.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <sys/resource.h>

namespace render {
namespace {

constexpr int DefaultWidth = 720;
constexpr int DefaultHeight = 1280;

// Portrait 720 x 1280, shrunk to the display's usable area when it is smaller.
void ChooseWindowSize(const DesktopOptions& options, int& w, int& h) {
    // Both sizes must be given; one alone is ignored and the default is used.
    if (options.width > 0 && options.height > 0) {
        w = options.width;
        h = options.height;
        return;
    }
    w = DefaultWidth;
    h = DefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the title bar.
        float k = std::min({1.0f, static_cast<float>(usable.h - 40) / static_cast<float>(h),
                            static_cast<float>(usable.w) / static_cast<float>(w)});
        // A very small or negative factor would give a useless window, so the default size stays.
        if (k > 0.2f) {
            w = static_cast<int>(static_cast<float>(w) * k);
            h = static_cast<int>(static_cast<float>(h) * k);
        }
    }
}

// Owns the window and its context and releases them on each way out of RunDesktop. The context
// goes before its window, and both before SDL_Quit; a null member means that start-up did not get
// that far.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~SdlSession() {
        if (context != nullptr) {
            SDL_GL_DeleteContext(context);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_Quit();
    }
};

// Seconds of CPU used by the whole process and by the calling thread: on a
// shared machine they say more about a frame's cost than the wall clock.
struct CpuTimes {
    double process = 0, thread = 0;
    static CpuTimes Now() {
        auto seconds = [](const rusage& u) {
            // User and system time are added together, with microseconds turned into seconds: 1 s
            // and 250000 us make 1.25.
            return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                   static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
        };
        rusage self{}, thread{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_THREAD, &thread);
        return {seconds(self), seconds(thread)};
    }
};

// Seconds since construction, on the steady clock, so a change of the system's time cannot make a
// frame's length jump or turn negative.
class Clock {
public:
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// The window and its GL 3.3 core context, the size chosen for the display.
bool OpenWindow(const DesktopOptions& options, SdlSession& sdl) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "millstead: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    // Gamepads are optional: a machine without the subsystem still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // MILLSTEAD_GL=es asks for OpenGL ES 3.0, the GL of the browser build,
    // so its shaders can be checked on the desktop.
    const char* dialect = std::getenv("MILLSTEAD_GL");
    const bool es = dialect != nullptr && std::string_view(dialect) == "es";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int w = 0, h = 0;
    ChooseWindowSize(options, w, h);
    sdl.window = SDL_CreateWindow("Millstead", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (sdl.window == nullptr) {
        std::fprintf(stderr, "millstead: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    sdl.context = SDL_GL_CreateContext(sdl.window);
    if (sdl.context == nullptr) {
        std::fprintf(stderr, "millstead: %s is not available: %s\n", es ? "OpenGL ES 3.0" : "OpenGL 3.3",
                     SDL_GetError());
        return false;
    }
    // Screenshots and profiles run as fast as they can; play waits for the display.
    bool vsync = options.vsync && !options.screenshotPath && !options.profile;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    return true;
}

// Frame costs after the first ten frames (shaders and atlases warm up there).
class Profile {
public:
    void Add(int frame, double tick, double drawAndSwap, double whole, int calls) {
        if (frame == 10) {
            cpuStart = CpuTimes::Now();
        }
        if (frame <= 10) {
            return;
        }
        frames = frame - 10;
        tickTime += tick;
        drawTime += drawAndSwap;
        frameTime += whole;
        drawCalls = calls;
    }
    void Print(glm::vec2 screen) const {
        if (frames <= 0) {
            return;
        }
        double n = frames;
        CpuTimes cpu = CpuTimes::Now();
        std::printf(
            "millstead: %d frames at %d x %d: %.2f ms per frame (tick %.2f ms, draw and swap %.2f ms), "
            "%d draw calls, %.1f fps; cpu %.2f ms per frame (main thread %.2f ms)\n",
            frames, static_cast<int>(screen.x), static_cast<int>(screen.y), frameTime / n * 1000,
            tickTime / n * 1000, drawTime / n * 1000, drawCalls, n / frameTime,
            (cpu.process - cpuStart.process) / n * 1000, (cpu.thread - cpuStart.thread) / n * 1000);
    }

private:
    double tickTime = 0, drawTime = 0, frameTime = 0;
    int drawCalls = 0, frames = 0;
    CpuTimes cpuStart;
};

// The frames of one open window: its events, the tick, the draw, the
// pictures asked for and the swap.
class WindowLoop {
public:
    WindowLoop(engine::World& w, const DesktopOptions& o, SdlSession& s, FrameStep& f,
               engine::AudioService& a)
        : world(w), options(o), sdl(s), step(f), audio(a), devices(w.input()) {
        Resize();
        step.SetRenderScale(options.renderScale);
    }

    // 1 when a picture could not be written, else 0 once the window closes or the last frame is done.
    int Run() {
        double last = clock.Seconds();
        for (;;) {
            const double frameStart = clock.Seconds();
            const bool exposed = PollEvents();
            if (devices.quitRequested()) {
                return 0;
            }
            if (world.paused()) {
                WaitInBackground(exposed);
                last = clock.Seconds();
                continue;
            }
            devices.Frame();
            if (options.beforeFrame) {
                options.beforeFrame(world, world.time().unscaledTime);
            }
            const double now = clock.Seconds();
            const float dt = options.fixedStep > 0 ? options.fixedStep : FrameStep::ClampedDelta(now - last);
            last = now;
            const double t0 = clock.Seconds();
            if (!step.Tick(dt)) {
                return 0;
            }
            const double t1 = clock.Seconds();
            step.Draw();
            ++frame;
            const bool lastFrame = options.frames > 0 && frame >= options.frames;
            if (!WritePictures(lastFrame)) {
                return 1;
            }
            SDL_GL_SwapWindow(sdl.window);
            profile.Add(frame, t1 - t0, clock.Seconds() - t1, clock.Seconds() - frameStart, step.drawCalls());
            if (lastFrame) {
                return 0;
            }
        }
    }

    const Profile& profileOfRun() const { return profile; }
    bool screenshotSaved() const { return saved; }

private:
    void Resize() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(sdl.window, &ww, &wh);
        SDL_GL_GetDrawableSize(sdl.window, &pw, &ph);
        devices.SetViewport(ww, wh, pw, ph);
        step.Resize(pw, ph);
    }

    // Every waiting event; true when the window was uncovered.
    bool PollEvents() {
        // A scripted run or a picture steps its fixed frames whatever the window manager does.
        const bool pausable = options.fixedStep <= 0;
        bool exposed = false;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              e.window.event == SDL_WINDOWEVENT_RESIZED)) {
                Resize();
            } else if (e.type == SDL_WINDOWEVENT && pausable && presence.Handle(e.window)) {
                world.SetInBackground(presence.InBackground());
                if (presence.InBackground()) {
                    devices.LetGo();
                }
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                exposed = true;
            } else if ((e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED) &&
                       e.adevice.iscapture == 0 && (!audio.HasDevice() || audio.DeviceLost())) {
                // The card was unplugged or replaced (or one came at last): the default one now.
                audio.ReopenDevice(std::make_unique<SdlAudioDevice>());
            } else {
                devices.Handle(e);
            }
        }
        return exposed;
    }

    // Nothing steps until the window is back (the clock starts afresh then);
    // a window uncovered meanwhile shows the frame it had.
    void WaitInBackground(bool exposed) {
        if (exposed) {
            step.Draw();
            SDL_GL_SwapWindow(sdl.window);
        }
        SDL_WaitEventTimeout(nullptr, 100);
    }

    // The pictures of this frame, and the screenshot on the last one; false when one cannot be written.
    bool WritePictures(bool lastFrame) {
        const glm::vec2 screen = world.screenSize();
        auto write = [&](const std::string& path) {
            int pw = static_cast<int>(screen.x), ph = static_cast<int>(screen.y);
            if (!WritePng(path, pw, ph, ReadPixels(pw, ph))) {
                std::fprintf(stderr, "millstead: cannot write the screenshot %s\n", path.c_str());
                return false;
            }
            return true;
        };
        if (options.picturesOfFrame) {
            for (const std::string& path : options.picturesOfFrame(world)) {
                if (!write(path)) {
                    return false;
                }
            }
        }
        if (lastFrame && options.screenshotPath) {
            if (!write(*options.screenshotPath)) {
                return false;
            }
            saved = true;
        }
        return true;
    }

    engine::World& world;
    const DesktopOptions& options;
    SdlSession& sdl;
    FrameStep& step;
    engine::AudioService& audio;
    InputDevices devices;
    WindowPresence presence;
    Clock clock;
    Profile profile;
    int frame = 0;
    bool saved = false;
};

} // namespace

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing. With neither present, SDL is not started
    // at all.
    if ((x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0)) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    bool ok = SDL_GetNumVideoDisplays() > 0;
    // Undoes the start above, so the check leaves the video subsystem as it found it; SDL counts
    // these starts and stops.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

int RunDesktop(engine::World& world, const DesktopOptions& options) {
    // Each frame the driver and the passes allocate and free a few hundred
    // kilobytes at the top of the heap; returning it to the system every time
    // costs page faults on the next frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    SdlSession sdl;
    if (!OpenWindow(options, sdl)) {
        return 1;
    }
    std::unique_ptr<FrameStep> step;
    try {
        step = std::make_unique<FrameStep>(world);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "millstead: renderer: %s\n", e.what());
        return 1;
    }
    // Sound is optional too: without a device the game runs on silent.
    auto& audio = world.GetService<engine::AudioService>();
    WindowLoop loop(world, options, sdl, *step, audio);
    audio.AttachDevice(std::make_unique<SdlAudioDevice>());
    struct AudioDetach {
        engine::AudioService& audio;
        ~AudioDetach() { audio.DetachDevice(); }
    } audioDetach{audio};
    if (loop.Run() != 0) {
        return 1;
    }
    if (options.profile) {
        loop.profileOfRun().Print(world.screenSize());
    }
    if (options.screenshotPath && !loop.screenshotSaved()) {
        std::fprintf(stderr, "millstead: the window closed before the screenshot frame\n");
        return 1;
    }
    return 0;
}

} // namespace render
