// The game as a WebAssembly reactor driven by its web page: the C functions
// the page calls (web/src/main.js, input.js, audio.js), around one session of
// the game and the page platform. Sizes and positions are in the canvas's
// drawing-buffer pixels.
#include "app/Options.h"
#include "app/Session.h"
#include "app/StartFailure.h"
#include "app/StateDump.h"
#include "engine/core/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "render/page/PagePlatform.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include <wasi/api.h>

#define MILLSTEAD_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

struct PageGame {
    std::unique_ptr<app::Session> session;
    std::unique_ptr<render::PagePlatform> platform;
    bool failureShown = false;
    std::string dump;
};

PageGame game;

// The arguments the page gave the module (argv[0] first).
std::vector<std::string> Arguments() {
    __wasi_size_t count = 0, bytes = 0;
    if (__wasi_args_sizes_get(&count, &bytes) != 0) {
        return {};
    }
    std::vector<uint8_t*> argv(count);
    std::vector<uint8_t> buffer(bytes);
    if (__wasi_args_get(argv.data(), buffer.data()) != 0) {
        return {};
    }
    std::vector<std::string> out;
    for (uint8_t* arg : argv) {
        out.emplace_back(reinterpret_cast<const char*>(arg));
    }
    return out;
}

// The game's options from the page's arguments. The content folder is the
// page's "/content" preopen, given as --content (the game's flags keep it for
// the tools, so it becomes the content root here).
app::Options PageOptions() {
    std::vector<std::string> args = Arguments();
    if (!args.empty()) {
        args.erase(args.begin());
    }
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--content" && it + 1 != args.end()) {
            setenv("MILLSTEAD_CONTENT_DIR", (it + 1)->c_str(), 1);
            it = args.erase(it, it + 2);
        } else {
            ++it;
        }
    }
    app::Options options = app::ParseOptions(args);
    if (options.mode != app::Mode::Desktop) {
        throw app::UsageError{"the page runs the game itself: no mode or headless flag applies"};
    }
    return options;
}

// The page's exit code for a game that has closed, as the desktop's window gives it.
int ClosedCode() {
    const bool failed = game.failureShown || !engine::Log::FileError().empty();
    game.platform.reset();
    game.session.reset();
    return failed ? 1 : -1;
}

// The game threw and is gone: the reason on stderr, the page's exit code 1.
int Stopped(const std::exception& e) {
    std::cerr << "millstead: " << e.what() << "\n";
    game.platform.reset();
    game.session.reset();
    return 1;
}

} // namespace

// 0 when the game runs; else the exit code the desktop would give (1 failure, 2 bad
// arguments, 3 broken content), the reason on stderr.
MILLSTEAD_EXPORT("millstead_start")
int millstead_start(int widthPx, int heightPx, float /*devicePixelRatio*/) {
    if (game.session) {
        return 0;
    }
    try {
        const app::Options options = PageOptions();
        game.session = std::make_unique<app::Session>(options);
        game.platform = std::make_unique<render::PagePlatform>(game.session->world(), widthPx, heightPx);
        return 0;
    } catch (const app::UsageError& e) {
        std::cerr << "millstead: " << e.message << "\n";
        return 2;
    } catch (const engine::ContentError& e) {
        std::cerr << "millstead: content error: " << e.what() << "\n";
        game.session.reset();
        return 3;
    } catch (const std::exception& e) {
        return Stopped(e);
    }
}

// 0 to go on; -1 once the game has closed normally, else its exit code.
MILLSTEAD_EXPORT("millstead_frame") int millstead_frame(double dtSeconds) {
    if (!game.platform) {
        return 1;
    }
    engine::World& world = game.session->world();
    try {
        if (world.fatalError() && !game.failureShown) {
            game.failureShown = true;
            app::ShowStartFailure(world);
        }
        if (!game.platform->Frame(dtSeconds)) {
            return ClosedCode();
        }
        return 0;
    } catch (const std::exception& e) {
        return Stopped(e);
    }
}

MILLSTEAD_EXPORT("millstead_resize") void millstead_resize(int widthPx, int heightPx, float /*ratio*/) {
    if (game.platform) {
        game.platform->Resize(widthPx, heightPx);
    }
}

// phase: 0 down, 1 move, 2 up, 3 cancel; id: the PointerEvent's pointerId.
MILLSTEAD_EXPORT("millstead_pointer") void millstead_pointer(int phase, int id, float x, float y) {
    if (game.platform && phase >= 0 && phase <= 3) {
        game.platform->Pointer(static_cast<render::PointerPhase>(phase), id, x, y);
    }
}

// keyCode: the key's SDL scancode.
MILLSTEAD_EXPORT("millstead_key") void millstead_key(int down, int keyCode) {
    if (game.platform) {
        game.platform->Key(down != 0, keyCode);
    }
}

MILLSTEAD_EXPORT("millstead_stick") void millstead_stick(float x, float y) {
    if (game.platform) {
        game.platform->Stick(x, y);
    }
}

MILLSTEAD_EXPORT("millstead_visibility") void millstead_visibility(int visible) {
    if (game.platform) {
        game.platform->SetVisible(visible != 0);
    }
}

// The frames per block the page should pull; 0 without a running game.
MILLSTEAD_EXPORT("millstead_audio_open") int millstead_audio_open(int sampleRate) {
    return game.platform ? game.platform->OpenAudio(sampleRate) : 0;
}

// frames * 2 interleaved stereo floats rendered now (silence without sound).
MILLSTEAD_EXPORT("millstead_audio") const float* millstead_audio(int frames) {
    // A second of sound at most: a bad count must not eat the heap.
    frames = std::clamp(frames, 0, 192000);
    if (game.platform) {
        return game.platform->RenderAudio(frames);
    }
    static std::vector<float> silence;
    silence.assign(static_cast<size_t>(frames) * 2, 0.0f);
    return silence.data();
}

// Moves after every write to the data folder: the page then stores the folder.
MILLSTEAD_EXPORT("millstead_saved_generation") int millstead_saved_generation() {
    return static_cast<int>(engine::DataWriteCount() & 0x7fffffff);
}

// The --dump-state document of the running game, NUL-terminated, valid until the next call.
MILLSTEAD_EXPORT("millstead_state_dump") const char* millstead_state_dump() {
    game.dump = game.session ? app::DumpState(game.session->world()).dump(2) + "\n" : std::string("{}\n");
    return game.dump.c_str();
}
