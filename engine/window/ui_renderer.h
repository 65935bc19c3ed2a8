// Draws ImGui's draw lists (the UI and the advert overlay) with OpenGL 3.3: alpha-blended triangles,
// clipped to each command's rect. Commands drawn with the plain white texture (flat panels, shapes) use a
// shader that does not sample at all, which a software rasteriser is much quicker at; texts and pictures
// sample their texture.
#pragma once

#include <memory>

#include "engine/window/gl.h"

struct ImDrawData;

namespace engine::window {

class ShaderProgram;

class UiRenderer {
public:
    // Uploads ImGui's font atlas; `white` is the plain white texture that marks flat colour.
    explicit UiRenderer(GLuint white);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void render(const ImDrawData& data, int width, int height);

private:
    std::unique_ptr<ShaderProgram> textured_;
    std::unique_ptr<ShaderProgram> flat_;
    GLuint white_;
    GLuint fontTexture_ = 0;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
};

}  // namespace engine::window
