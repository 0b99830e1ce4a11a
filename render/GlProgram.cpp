#include "render/GlProgram.h"

#include "render/Gl.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace render {
namespace {

// Sources start after the version line: GLSL 3.30 on desktop GL, GLSL ES
// 3.00 on ES and WebGL2, where a fragment shader must state its precision.
const char* VersionLine() {
    return GlIsEs() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                    : "#version 330 core\n";
}

GLuint Compile(GLenum kind, const std::string& body) {
    GLuint shader = glCreateShader(kind);
    const std::string source = VersionLine() + body;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader: " + log);
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is released here.
        glDeleteProgram(id);
        throw std::runtime_error(std::string("shader link: ") + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id);
}

void GlProgram::Use() const {
    glUseProgram(id);
}
int GlProgram::Uniform(const char* name) const {
    for (const auto& [known, location] : locations) {
        if (known == name) {
            return location;
        }
    }
    const int location = glGetUniformLocation(id, name);
    locations.emplace_back(name, location);
    return location;
}
void GlProgram::Set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::vec4& v) const {
    glUniform4fv(Uniform(name), 1, &v.x);
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(Uniform(name), 1, &v.x);
}
void GlProgram::Set(const char* name, int v) const {
    glUniform1i(Uniform(name), v);
}

} // namespace render
