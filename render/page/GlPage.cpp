// The page draws with WebGL2, which is OpenGL ES 3.0.
#include "render/GlTable.h"

namespace render {

bool GlIsEs() {
    return true;
}

} // namespace render
