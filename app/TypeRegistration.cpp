#include "app/TypeRegistration.h"

#include "engine/render_data/RenderDataTypes.h"

namespace app {

void RegisterAllTypes() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    engine::RegisterRenderDataTypes();
}

} // namespace app
