#pragma once
// The GL the renderer uses, under GL's own names in namespace render: on the
// desktop through the table of render/GlTable.h, in the browser as functions
// of the "gl" import module (web/src/gl.js, on a WebGL2 context). Only what
// render/GlFunctions.h lists exists, so a call the page lacks fails to build
// on the desktop as well.
#include "render/GlTable.h"

namespace render {

inline constexpr GLenum GL_ALWAYS = 0x0207;
inline constexpr GLenum GL_ARRAY_BUFFER = 0x8892;
inline constexpr GLenum GL_BACK = 0x0405;
inline constexpr GLenum GL_BLEND = 0x0BE2;
inline constexpr GLenum GL_CCW = 0x0901;
inline constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;
inline constexpr GLenum GL_COLOR_ATTACHMENT0 = 0x8CE0;
inline constexpr GLbitfield GL_COLOR_BUFFER_BIT = 0x00004000;
inline constexpr GLenum GL_COMPILE_STATUS = 0x8B81;
inline constexpr GLenum GL_CULL_FACE = 0x0B44;
inline constexpr GLenum GL_CW = 0x0900;
inline constexpr GLenum GL_DEPTH24_STENCIL8 = 0x88F0;
inline constexpr GLbitfield GL_DEPTH_BUFFER_BIT = 0x00000100;
inline constexpr GLenum GL_DEPTH_STENCIL_ATTACHMENT = 0x821A;
inline constexpr GLenum GL_DEPTH_TEST = 0x0B71;
inline constexpr GLenum GL_DRAW_FRAMEBUFFER = 0x8CA9;
inline constexpr GLenum GL_ELEMENT_ARRAY_BUFFER = 0x8893;
inline constexpr GLenum GL_EQUAL = 0x0202;
inline constexpr GLboolean GL_FALSE = 0;
inline constexpr GLenum GL_FLOAT = 0x1406;
inline constexpr GLenum GL_FRAGMENT_SHADER = 0x8B30;
inline constexpr GLenum GL_FRAMEBUFFER = 0x8D40;
inline constexpr GLenum GL_FRAMEBUFFER_COMPLETE = 0x8CD5;
inline constexpr GLenum GL_INCR = 0x1E02;
inline constexpr GLenum GL_KEEP = 0x1E00;
inline constexpr GLenum GL_GREATER = 0x0204;
inline constexpr GLenum GL_LEQUAL = 0x0203;
inline constexpr GLenum GL_LINEAR = 0x2601;
inline constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
inline constexpr GLenum GL_LINK_STATUS = 0x8B82;
inline constexpr GLenum GL_NEAREST = 0x2600;
inline constexpr GLenum GL_ONE = 1;
inline constexpr GLenum GL_NOTEQUAL = 0x0205;
inline constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr GLenum GL_PACK_ALIGNMENT = 0x0D05;
inline constexpr GLenum GL_POLYGON_OFFSET_FILL = 0x8037;
inline constexpr GLenum GL_R8 = 0x8229;
inline constexpr GLenum GL_READ_FRAMEBUFFER = 0x8CA8;
inline constexpr GLenum GL_RED = 0x1903;
inline constexpr GLenum GL_RENDERBUFFER = 0x8D41;
inline constexpr GLenum GL_REPLACE = 0x1E01;
inline constexpr GLenum GL_RGBA = 0x1908;
inline constexpr GLenum GL_RGBA8 = 0x8058;
inline constexpr GLenum GL_SRC_ALPHA = 0x0302;
inline constexpr GLenum GL_STATIC_DRAW = 0x88E4;
inline constexpr GLbitfield GL_STENCIL_BUFFER_BIT = 0x00000400;
inline constexpr GLenum GL_STENCIL_TEST = 0x0B90;
inline constexpr GLenum GL_STREAM_DRAW = 0x88E0;
inline constexpr GLenum GL_TEXTURE0 = 0x84C0;
inline constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
inline constexpr GLenum GL_TEXTURE_MAG_FILTER = 0x2800;
inline constexpr GLenum GL_TEXTURE_MIN_FILTER = 0x2801;
inline constexpr GLenum GL_TEXTURE_WRAP_S = 0x2802;
inline constexpr GLenum GL_TEXTURE_WRAP_T = 0x2803;
inline constexpr GLenum GL_TRIANGLES = 0x0004;
inline constexpr GLboolean GL_TRUE = 1;
inline constexpr GLenum GL_UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
inline constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum GL_VERTEX_SHADER = 0x8B31;

#if defined(__wasm__)
#define MILL_GL(ret, name, params, args)                                                                     \
    __attribute__((import_module("gl"), import_name("gl" #name))) ret gl##name params;
#else
#define MILL_GL(ret, name, params, args)                                                                     \
    inline ret gl##name params {                                                                             \
        return glTable.name args;                                                                            \
    }
#endif
#include "render/GlFunctions.h"
#undef MILL_GL

} // namespace render
