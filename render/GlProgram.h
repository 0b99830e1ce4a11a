#pragma once
// A linked GLSL program. GL headers stay out of this header; ids are plain
// unsigned ints.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace render {

class GlProgram {
public:
    // Sources come without a version line: the one for the context goes first.
    // Throws std::runtime_error with the compiler's log on failure.
    GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const;
    // Looked up once per name: in the browser every GL call crosses into
    // JavaScript, and the passes set their uniforms many times a frame.
    int Uniform(const char* name) const;
    void Set(const char* name, const glm::mat4& m) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, int v) const;

private:
    unsigned id = 0;
    mutable std::vector<std::pair<std::string, int>> locations;
};

} // namespace render
