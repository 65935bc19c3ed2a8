/*
 * Turns ImGui's draw data into OpenGL draw calls. The constructor builds the two shader programs,
 * the font texture and the vertex layout once; render then uploads each list's vertices and
 * indices and walks its commands in order, since later ones paint over earlier ones. For commands
 * with the white texture it asks blendRuns which triangles can go without blending. A GL context
 * must be current for construction, drawing and destruction, and ImGui's context must exist before
 * construction.
 */
#include "engine/window/ui_renderer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/window/shader.h"

namespace engine::window {

namespace {

// The UI is flat on the screen (w is 1 at every corner), so its colours and texture coordinates are
// interpolated without the perspective correction: the same values, without a division a pixel.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
noperspective out vec2 vUv;
noperspective out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With the font atlas the texel reads as (1, 1, 1, coverage), so a glyph keeps the vertex colour
// and has its alpha scaled by the coverage.
const char* kTextured = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColour * texture(uTexture, vUv); }
)";

const char* kFlat = R"(#version 330 core
noperspective in vec2 vUv;
noperspective in vec4 vColour;
out vec4 fragColor;
void main() { fragColor = vColour; }
)";

// An opaque stretch smaller than this many pixels is drawn blended with its neighbours.
constexpr float kMinOpaquePixels = 1024.0f;

// Half the cross product of two edges; abs makes the winding irrelevant. Corners (0,0), (32,0),
// (0,64) give 32 * 64 * 0.5 = 1024. Clipping is not taken into account.
float pixelArea(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c) {
    return std::abs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) *
           0.5f;
}

bool opaque(const ImDrawVert& v) {
    return ((v.col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
}

}  // namespace

// Works in two passes, because a stretch's area is known only once it has ended. An opaque 100x20
// rectangle (6 indices, 2000 pixels) followed by one translucent triangle gives {0, 6, false} and
// {6, 3, true} with a minimum of 1024. At 30x20 the rectangle has 600 pixels, turns blended and
// merges into {0, 9, true}.
std::vector<TriangleRun> blendRuns(const ImDrawVert* vertices, const ImDrawIdx* indices, unsigned count,
                                   float minOpaquePixels) {
    struct Stretch {
        TriangleRun run;
        float pixels = 0;
    };
    std::vector<Stretch> stretches;
    // Written as i + 2 < count so that a count of 0 cannot wrap around; the result is then empty.
    for (unsigned i = 0; i + 2 < count; i += 3) {
        const ImDrawVert &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                         &c = vertices[indices[i + 2]];
        bool blended = !(opaque(a) && opaque(b) && opaque(c));
        if (stretches.empty() || stretches.back().run.blended != blended)
            stretches.push_back({{i, 0, blended}});
        stretches.back().run.count += 3;
        stretches.back().pixels += pixelArea(a, b, c);
    }
    std::vector<TriangleRun> runs;
    for (Stretch& s : stretches) {
        if (s.pixels < minOpaquePixels) s.run.blended = true;
        // Merging has to follow the size test, as a stretch just turned blended now matches its
        // neighbours. Stretches are contiguous, so adding the counts is enough.
        if (!runs.empty() && runs.back().blended == s.run.blended)
            runs.back().count += s.run.count;
        else
            runs.push_back(s.run);
    }
    return runs;
}

UiRenderer::UiRenderer(GLuint white) : white_(white) {
    textured_ = std::make_unique<ShaderProgram>(kVertex, kTextured);
    flat_ = std::make_unique<ShaderProgram>(kVertex, kFlat);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "busline";
    // Lets ImGui give commands a vertex offset, so a list can outgrow what 16-bit indices reach;
    // render passes that offset on as the base vertex.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // The glyphs' coverage alone, one byte a texel, read as white with that alpha: what the RGBA atlas
    // holds, at a quarter of the bytes for the rasteriser to fetch for every pixel of a text.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The texture has one level only, and the default minifying filter expects mipmaps: without
    // this line it would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint coverageAsAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverageAsAlpha);
    // Rows are w bytes with no padding. Under the default alignment of 4, a width of 510 would be
    // read as 512 bytes a row and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));

    glGenVertexArrays(1, &vao_);
    // The element buffer binding and the attribute pointers are recorded in the bound vertex
    // array, and each pointer remembers the array buffer bound at that moment, so both buffers are
    // bound before the pointers are set.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // Normalised: the colour's bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

// The white texture belongs to the caller and is not deleted here.
UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &fontTexture_);
}

void UiRenderer::render(const ImDrawData& data, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The array buffer is not part of the vertex array's state: whatever the 3D renderer uploaded last
    // is still bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (ShaderProgram* p : {textured_.get(), flat_.get()}) {
        p->use();
        glUniform2f(p->uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(p->uniform("uTexture"), 0);
    }
    // Null forces a use() on the first draw, whichever program the loop above left active.
    ShaderProgram* current = nullptr;
    bool blending = true;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        glBufferData(
            GL_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
            list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(
            GL_ELEMENT_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
            list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            ImVec4 clip = cmd.ClipRect;
            // An empty rect shows nothing, and a negative size is an error for glScissor.
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // ImGui measures y from the top, OpenGL from the bottom. With height 720, the clip
            // (10, 20, 110, 50) becomes x 10, y 670, width 100, height 30.
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(height - clip.w),
                      static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
            auto texture = static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID()));
            ShaderProgram* program = texture == white_ ? flat_.get() : textured_.get();
            if (program != current) {
                program->use();
                current = program;
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            const ImDrawIdx* indices = list->IdxBuffer.Data + cmd.IdxOffset;
            // A sampled texture can bring its own alpha, so opaque corners prove nothing there and
            // the whole command stays blended.
            std::vector<TriangleRun> runs{{0, cmd.ElemCount, true}};
            if (texture == white_)
                runs =
                    blendRuns(list->VtxBuffer.Data + cmd.VtxOffset, indices, cmd.ElemCount, kMinOpaquePixels);
            for (const TriangleRun& run : runs) {
                if (run.blended != blending) {
                    run.blended ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
                    blending = run.blended;
                }
                // The offset is in bytes from the start of the list's indices: IdxOffset 300 and
                // first 6 with 16-bit indices give 612.
                glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(run.count),
                                         sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                         reinterpret_cast<void*>(static_cast<std::intptr_t>(
                                             (cmd.IdxOffset + run.first) * sizeof(ImDrawIdx))),
                                         static_cast<GLint>(cmd.VtxOffset));
            }
        }
    }
    // A scissor left on would also clip the next glClear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine::window
