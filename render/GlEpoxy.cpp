// The desktop's GL table: each entry calls epoxy's entry point, which
// resolves the driver's function for the current context on first use.
#include "render/GlTable.h"

#include <epoxy/gl.h>

namespace render {
namespace {

#define MILL_GL(ret, name, params, args)                                                                     \
    ret Call##name params {                                                                                  \
        return epoxy_gl##name args;                                                                          \
    }
#include "render/GlFunctions.h"
#undef MILL_GL

} // namespace

const GlTable glTable = {
#define MILL_GL(ret, name, params, args) &Call##name,
#include "render/GlFunctions.h"
#undef MILL_GL
};

bool GlIsEs() {
    return !epoxy_is_desktop_gl();
}

} // namespace render
