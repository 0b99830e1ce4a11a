#include "app/HeadlessRunner.h"

#include "app/InputScript.h"
#include "app/Session.h"
#include "app/StateDump.h"

#include <cmath>
#include <fstream>
#include <iostream>

namespace app {

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        script = InputScript::Load(options.inputFile);
    }
    Session session(options);
    engine::World& world = session.world();

    int frames = 60;
    if (options.frames) {
        frames = *options.frames;
    } else if (options.seconds) {
        frames = static_cast<int>(std::ceil(*options.seconds / options.dt - 1e-9));
    }
    const auto dt = static_cast<float>(options.dt);
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        if (script) {
            // Events at time t take effect in the frame that starts at t.
            script->Feed(world.input(), world.time().unscaledTime);
        }
        world.Tick(dt);
    }

    if (!options.dumpState.empty()) {
        const std::string text = DumpState(world).dump(2) + "\n";
        if (options.dumpState == "-") {
            out << text;
        } else {
            std::ofstream file(options.dumpState);
            if (!(file << text)) {
                err << options.dumpState << ": cannot write the state dump\n";
                return 1;
            }
        }
    }
    if (options.dumpState != "-") {
        out << "millstead: ran " << world.time().frameCount << " frames (" << world.time().time
            << " s simulated) of " << world.currentSceneFile().string() << ": " << world.scene().objectCount()
            << " objects, " << world.scene().componentCount() << " components\n";
    }
    return 0;
}

} // namespace app
