#pragma once
// Where the 3D scene is drawn when it is drawn at a lower resolution than
// the screen: a colour texture and a depth-stencil buffer of its own,
// stretched onto the screen afterwards (the UI is then drawn over it at full
// resolution).
#include "render/GlTable.h"

#include <glm/vec2.hpp>
#include <memory>

namespace render {

class GlProgram;

class SceneTarget {
public:
    SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Draws go here from now on, into buffers of the given size (made anew
    // when it changes); false when the driver cannot make them.
    bool Bind(int width, int height);
    // Stretches what was drawn onto the screen's own buffer (bound after).
    void Present(int screenWidth, int screenHeight) const;
    glm::vec2 size() const { return {static_cast<float>(w), static_cast<float>(h)}; }

private:
    void Release();
    std::unique_ptr<GlProgram> stretch;
    GLuint quad = 0; // an empty vertex array: the corners come from the vertex index
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int w = 0, h = 0;
};

} // namespace render
