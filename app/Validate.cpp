/*
 * Builds a world on the chosen content folder, asks its content for all errors, prints each one
 * followed by a total, and turns the result into the exit code. It loads no scene itself.
 */
#include "app/Validate.h"

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace app {

int RunValidate(const Options& options, std::ostream& out, std::ostream& err) {
    // Comes before the world is made, as in Session.
    RegisterGameTypes();
    engine::World world{{.contentDir = options.contentDir}};
    const auto errors = world.content().Validate();
    for (const auto& e : errors) {
        err << "millstead: content error: " << e.what() << "\n";
    }
    if (!errors.empty()) {
        err << "millstead: " << errors.size() << " content error" << (errors.size() == 1 ? "" : "s") << " in "
            << world.content().root().string() << "\n";
        return 3;
    }
    out << "content in " << world.content().root().string() << " is sound\n";
    return 0;
}

} // namespace app
