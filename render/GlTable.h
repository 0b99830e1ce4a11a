#pragma once
// GL's types and, on the desktop, the table the renderer's GL calls go
// through. Kept apart from render/Gl.h so that the file filling the table can
// include the system's GL header, whose macros would clash with Gl.h's names.

namespace render {

using GLenum = unsigned int;
using GLbitfield = unsigned int;
using GLuint = unsigned int;
using GLint = int;
using GLsizei = int;
using GLboolean = unsigned char;
using GLfloat = float;
using GLchar = char;
using GLintptr = signed long int;
using GLsizeiptr = signed long int;

#if !defined(__wasm__)
struct GlTable {
#define MILL_GL(ret, name, params, args) ret(*name) params;
#include "render/GlFunctions.h"
#undef MILL_GL
};

// Filled from the current context's driver (render/GlEpoxy.cpp).
extern const GlTable glTable;
#endif

// Whether the context is OpenGL ES (WebGL2 always is): it picks the shaders' version line.
bool GlIsEs();

} // namespace render
