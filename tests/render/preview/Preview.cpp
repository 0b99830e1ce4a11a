// Opens one scene in the game window with only the engine's types, for
// looking at renderer changes without the whole game:
//   render_preview SCENE [--frames N] [--screenshot FILE] [--profile] [--size WxH]
#include "engine/camera/CameraTypes.h"
#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/render_data/RenderDataTypes.h"
#include "engine/ui/UiTypes.h"
#include "render/Desktop.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: render_preview SCENE [--frames N] [--screenshot FILE] [--profile] [--size WxH]\n");
        return 2;
    }
    render::DesktopOptions options;
    options.fixedStep = 1.0f / 60;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            options.frames = std::stoi(argv[++i]);
        } else if (a == "--screenshot" && i + 1 < argc) {
            options.screenshotPath = argv[++i];
        } else if (a == "--profile") {
            options.profile = true;
        } else if (a == "--size" && i + 1 < argc) {
            std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
        } else {
            std::fprintf(stderr, "render_preview: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (!render::DisplayAvailable()) {
        std::fprintf(stderr, "render_preview: no display\n");
        return 2;
    }
    try {
        engine::RegisterRenderDataTypes();
        engine::RegisterUiTypes();
        engine::RegisterCameraTypes();
        // An empty content root: the scene is read alone, without the game's assets.
        engine::WorldOptions worldOptions;
        worldOptions.contentDir = std::filesystem::temp_directory_path() / "millstead-preview-content";
        std::filesystem::create_directories(worldOptions.contentDir);
        engine::World world(worldOptions);
        world.LoadSceneNow(std::filesystem::absolute(argv[1]));
        int code = render::RunDesktop(world, options);
        world.Quit();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_preview: %s\n", e.what());
        return 1;
    }
}
