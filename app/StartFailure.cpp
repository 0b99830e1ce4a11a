#include "app/StartFailure.h"

#include "engine/core/World.h"
#include "engine/ui/Notice.h"

#include <exception>
#include <iostream>
#include <string>

namespace app {

void ShowStartFailure(engine::World& world) {
    std::string reason = "unknown failure";
    try {
        std::rethrow_exception(world.fatalError());
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    std::cerr << "millstead: the game could not start: " << reason << "\n";
    engine::ShowNotice(world.scene(), "The game could not start.\n\n" + reason,
                       engine::NoticeKind::FullScreen);
}

} // namespace app
