// Every GL call the renderer makes, once: MILL_GL(return type, name without
// "gl", (parameters), (arguments)). The signatures are GL's own; each call
// has a WebGL2 counterpart in web/src/gl.js. No include guard: the includer
// defines MILL_GL and includes this list where it needs it.
MILL_GL(void, ActiveTexture, (GLenum texture), (texture))
MILL_GL(void, AttachShader, (GLuint program, GLuint shader), (program, shader))
MILL_GL(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))
MILL_GL(void, BindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer))
MILL_GL(void, BindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
MILL_GL(void, BindTexture, (GLenum target, GLuint texture), (target, texture))
MILL_GL(void, BindVertexArray, (GLuint array), (array))
MILL_GL(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
MILL_GL(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
        (target, size, data, usage))
MILL_GL(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
        (target, offset, size, data))
MILL_GL(GLenum, CheckFramebufferStatus, (GLenum target), (target))
MILL_GL(void, Clear, (GLbitfield mask), (mask))
MILL_GL(void, ClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),
        (red, green, blue, alpha))
MILL_GL(void, ClearStencil, (GLint s), (s))
MILL_GL(void, CompileShader, (GLuint shader), (shader))
MILL_GL(GLuint, CreateProgram, (), ())
MILL_GL(GLuint, CreateShader, (GLenum type), (type))
MILL_GL(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
MILL_GL(void, DeleteFramebuffers, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
MILL_GL(void, DeleteProgram, (GLuint program), (program))
MILL_GL(void, DeleteRenderbuffers, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
MILL_GL(void, DeleteShader, (GLuint shader), (shader))
MILL_GL(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
MILL_GL(void, DeleteVertexArrays, (GLsizei n, const GLuint* arrays), (n, arrays))
MILL_GL(void, DepthFunc, (GLenum func), (func))
MILL_GL(void, DepthMask, (GLboolean flag), (flag))
MILL_GL(void, Disable, (GLenum cap), (cap))
MILL_GL(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
MILL_GL(void, DrawElementsInstanced,
        (GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instancecount),
        (mode, count, type, indices, instancecount))
MILL_GL(void, Enable, (GLenum cap), (cap))
MILL_GL(void, EnableVertexAttribArray, (GLuint index), (index))
MILL_GL(void, FramebufferRenderbuffer,
        (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
        (target, attachment, renderbuffertarget, renderbuffer))
MILL_GL(void, FramebufferTexture2D,
        (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
        (target, attachment, textarget, texture, level))
MILL_GL(void, FrontFace, (GLenum mode), (mode))
MILL_GL(void, GenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
MILL_GL(void, GenFramebuffers, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
MILL_GL(void, GenRenderbuffers, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
MILL_GL(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures))
MILL_GL(void, GenVertexArrays, (GLsizei n, GLuint* arrays), (n, arrays))
MILL_GL(void, GenerateMipmap, (GLenum target), (target))
MILL_GL(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (program, bufSize, length, infoLog))
MILL_GL(void, GetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params))
MILL_GL(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog),
        (shader, bufSize, length, infoLog))
MILL_GL(void, GetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params))
MILL_GL(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name))
MILL_GL(void, LinkProgram, (GLuint program), (program))
MILL_GL(void, PixelStorei, (GLenum pname, GLint param), (pname, param))
MILL_GL(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
MILL_GL(void, ReadBuffer, (GLenum src), (src))
MILL_GL(void, RenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
        (target, internalformat, width, height))
MILL_GL(void, ReadPixels,
        (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
        (x, y, width, height, format, type, pixels))
MILL_GL(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length),
        (shader, count, string, length))
MILL_GL(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
MILL_GL(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
MILL_GL(void, TexImage2D,
        (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
         GLenum format, GLenum type, const void* pixels),
        (target, level, internalformat, width, height, border, format, type, pixels))
MILL_GL(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
MILL_GL(void, Uniform1f, (GLint location, GLfloat v0), (location, v0))
MILL_GL(void, Uniform1i, (GLint location, GLint v0), (location, v0))
MILL_GL(void, Uniform2f, (GLint location, GLfloat v0, GLfloat v1), (location, v0, v1))
MILL_GL(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
MILL_GL(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* value), (location, count, value))
MILL_GL(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value),
        (location, count, transpose, value))
MILL_GL(void, UseProgram, (GLuint program), (program))
MILL_GL(void, VertexAttribDivisor, (GLuint index, GLuint divisor), (index, divisor))
MILL_GL(void, VertexAttribPointer,
        (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
        (index, size, type, normalized, stride, pointer))
MILL_GL(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
