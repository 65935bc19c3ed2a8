// Draws ImGui's draw lists (the UI and the advert overlay) with OpenGL 3.3: alpha-blended triangles,
// clipped to each command's rect. Commands drawn with the plain white texture (flat panels, shapes) use a
// shader that does not sample at all, which a software rasteriser is much quicker at; texts and pictures
// sample their texture. Opaque flat areas (banners, buttons, the inside of a filled shape) are drawn
// without blending, which gives the same pixels at about two thirds of the cost on a software rasteriser.
#pragma once

#include <memory>
#include <vector>

#include <imgui.h>

#include "engine/window/gl.h"

namespace engine::window {

class ShaderProgram;

// A stretch of a draw command's triangles, in indices from the command's first.
struct TriangleRun {
    unsigned first = 0, count = 0;
    bool blended = true;
    bool operator==(const TriangleRun&) const = default;
};

// The command's triangles in drawing order, split where they go from needing blending to not: a
// triangle needs none when all its corners are opaque, since blending then leaves its colour as it is.
// Opaque stretches smaller than `minOpaquePixels` stay blended (the core of an anti-aliased line lies
// between its translucent edges: a draw call each would cost more than the blending).
std::vector<TriangleRun> blendRuns(const ImDrawVert* vertices, const ImDrawIdx* indices, unsigned count,
                                   float minOpaquePixels);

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
