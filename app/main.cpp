// millstead: the game in a window, or headless for tests and scripts.
#include "app/AutoplayRunner.h"
#include "app/BakeNavMesh.h"
#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/RenderSounds.h"
#include "app/Validate.h"
#include "engine/core/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/services/Analytics.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// This mode sets the data folder itself, as it makes no Session; that happens before the log path
// is asked for.
int PrintEvents(const app::Options& options) {
    if (!options.dataDir.empty()) {
        engine::SetDataDirectory(options.dataDir);
    }
    return engine::PrintEventLog(std::cout, engine::Analytics::LogPath());
}

} // namespace

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::cerr << "millstead: " << e.message << "\n\n" << app::Usage();
        return 2;
    }
    try {
        switch (options.mode) {
        case app::Mode::Help:
            std::cout << app::Usage();
            return 0;
        case app::Mode::Events:
            return PrintEvents(options);
        case app::Mode::Autoplay:
            return app::RunAutoplay(options, std::cout, std::cerr);
        case app::Mode::Validate:
            return app::RunValidate(options, std::cout, std::cerr);
        case app::Mode::BakeNavMesh:
            return app::RunBakeNavMesh(options, std::cout, std::cerr);
        case app::Mode::RenderSounds:
            return app::RunRenderSounds(options, std::cout, std::cerr);
        case app::Mode::Headless:
            return app::RunHeadless(options, std::cout, std::cerr);
        case app::Mode::Desktop:
            return app::RunDesktopGame(options);
        }
    } catch (const engine::ContentError& e) {
        std::cerr << "millstead: content error: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "millstead: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
