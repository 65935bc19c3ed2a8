// Which meshes the main camera's last picture found wholly hidden behind others, so that this picture
// leaves them out. A software rasteriser pays for every triangle of a hidden mesh and for the depth test
// of each of its pixels: in the city most office blocks stand behind the ones along the street.
//
// Each mesh that is drawn is counted with an occlusion query around its draw; each one left out has its
// box (grown a little) tested against the finished depth buffer. The answers are read one picture later,
// when the rasteriser has long finished, so the test never waits. A mesh coming out from behind another
// is therefore drawn one picture late, but its grown box is usually seen before the mesh itself shows.
// A cut (another camera, a jump, a quick turn) forgets everything, so the first picture of a new view is
// complete. A mesh whose box holds the eye is always drawn.
//
// The queries cost a good part of what they save: Mesa's software rasteriser pays for each query in
// every tile of the screen and counts each pixel drawn under one at a multiple of its cost, and the boxes
// of the blocks behind a street's front row lie over each other. When many meshes are drawn, each one is
// asked about every fourth picture (a quarter of them in each): one that went behind another is then left
// out up to three pictures later, which costs nothing to see. When many are left out, each one's box is
// tested every other picture (half of them in each); a mesh coming out from behind another may then show
// a picture later still.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/window/gl.h"

namespace engine::window {

class ShaderProgram;

class Occlusion {
public:
    // How much a left-out mesh's box is grown before it is tested: a margin of its size and metres.
    static constexpr float kGrowth = 0.05f;
    static constexpr float kMargin = 0.5f;
    // A cut: the eye moved this far or turned this much (cosine) since the last picture.
    static constexpr float kCutDistance = 4.0f;
    static constexpr float kCutTurn = 0.97f;  // about 14 degrees
    // Up to this many left-out meshes every box is tested in every picture.
    static constexpr int kTestAllUpTo = 16;
    // Up to this many meshes drawn every one is asked about in every picture; above, every fourth.
    static constexpr int kAskAllUpTo = 16;
    static constexpr unsigned kAskEvery = 4;

    Occlusion();
    ~Occlusion();
    Occlusion(const Occlusion&) = delete;
    Occlusion& operator=(const Occlusion&) = delete;

    // Starts a picture seen from `camera` (any stable identity of it).
    void begin(const void* camera, const glm::vec3& eye, const glm::vec3& forward);
    // Makes the next picture a cut, as when the part of the view that is drawn changed.
    void forget() { camera_ = nullptr; }

    // Whether the mesh `key` is left out of this picture: found hidden by the last picture, and not
    // near enough to the eye that its box (`box`, the unit cube's placement) holds it.
    bool hidden(const void* key, const glm::mat4& box);

    // Counts the pixels of the mesh drawn between the two calls.
    void beginDrawn(const void* key);
    void endDrawn();
    // Whether beginDrawn() counts the mesh `key` (a mesh whose box holds the eye is not counted).
    bool counts(const void* key) const;
    // The query that counted the last mesh drawn between the two calls (0: it was not counted).
    GLuint lastQuery() const { return lastQuery_; }

    // Tests the boxes of the meshes left out (after every opaque mesh is drawn, depth test on).
    // `cube` is a unit cube's vertex array (positions at attribute 0) with `count` indices.
    void testHidden(const glm::mat4& viewProjection, GLuint cube, GLsizei count);

    // Meshes left out of the current picture.
    int leftOut() const { return leftOut_; }

private:
    struct State {
        GLuint query = 0;
        bool asked = false;   // a query was sent whose answer is not yet read
        bool hidden = false;  // what the last answer said
        bool near = false;    // its box holds the eye: always drawn, never asked about
        unsigned seen = 0;    // the picture that last met the mesh
        unsigned slot = 0;    // which half of the boxes it belongs to
        glm::mat4 box{1.0f};
    };
    State& state(const void* key);
    // Whether the drawn mesh is asked about in this picture.
    bool asks(const State& s) const;

    std::unique_ptr<ShaderProgram> boxShader_;
    std::unordered_map<const void*, State> states_;  // nodes: the pointers below stay valid
    std::vector<State*> waiting_;                    // left out of this picture, their boxes to test
    State* drawing_ = nullptr;
    GLuint lastQuery_ = 0;
    const void* camera_ = nullptr;
    glm::vec3 eye_{0.0f}, forward_{0.0f, 0.0f, -1.0f};
    unsigned picture_ = 0;
    unsigned nextSlot_ = 0;
    int drawn_ = 0, drawnBefore_ = 0;  // meshes drawn that could be asked about, this and the last picture
    int leftOut_ = 0;
};

}  // namespace engine::window
