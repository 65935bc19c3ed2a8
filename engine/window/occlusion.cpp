/*
 * Keeps one GL query per mesh key and turns its sample count into a draw-or-skip answer for the
 * next picture. begin() comes first, then hidden() once for each mesh, which reads the old answer
 * and stores the grown box. A mesh to draw goes between beginDrawn() and endDrawn(); one left out
 * waits in waiting_ until testHidden() draws its box. Both paths write to the same query, and
 * `asked` tells the next hidden() that there is an answer to read.
 */
#include "engine/window/occlusion.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/window/shader.h"

namespace engine::window {

namespace {

// The boxes only touch the depth buffer's pixels: no colour, no depth written.
const char* kBoxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uMatrix;
void main() { gl_Position = uMatrix * vec4(aPosition, 1.0); }
)";

const char* kBoxFragment = R"(#version 330 core
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// The box grown by kGrowth of its size and kMargin metres on every side.
glm::mat4 grown(const glm::mat4& box) {
    glm::mat4 g = box;
    for (int axis = 0; axis < 3; ++axis) {
        float length = glm::length(glm::vec3(box[axis]));
        // A flat axis has no length to divide by and stays as it is. A 10 m axis becomes 10 * 1.05
        // + 2 * 0.5 = 11.5 m, a factor of 1.15.
        if (length < 1e-6f) continue;
        g[axis] *= (length * (1.0f + Occlusion::kGrowth) + 2.0f * Occlusion::kMargin) / length;
    }
    return g;
}

// The inverse takes the point into the unit cube's own space, where every side lies 0.5 from the
// centre.
bool holds(const glm::mat4& box, const glm::vec3& point) {
    glm::vec3 local(glm::inverse(box) * glm::vec4(point, 1.0f));
    return std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f;
}

// A mesh not met for this many pictures is forgotten (it was destroyed, or is switched off).
constexpr unsigned kForgetAfter = 120;

}  // namespace

Occlusion::Occlusion() : boxShader_(std::make_unique<ShaderProgram>(kBoxVertex, kBoxFragment)) {}

Occlusion::~Occlusion() {
    for (auto& [key, s] : states_)
        glDeleteQueries(1, &s.query);
}

void Occlusion::begin(const void* camera, const glm::vec3& eye, const glm::vec3& forward) {
    ++picture_;
    leftOut_ = 0;
    drawnBefore_ = drawn_;
    drawn_ = 0;
    // Emptied before the loop below erases states, since it holds pointers to them.
    waiting_.clear();
    glm::vec3 look = glm::length(forward) > 1e-6f ? glm::normalize(forward) : forward_;
    bool cut =
        camera != camera_ || glm::distance(eye, eye_) > kCutDistance || glm::dot(look, forward_) < kCutTurn;
    camera_ = camera;
    eye_ = eye;
    forward_ = look;
    for (auto it = states_.begin(); it != states_.end();) {
        // Last met in picture 10, a mesh is dropped in picture 131.
        if (it->second.seen + kForgetAfter < picture_) {
            glDeleteQueries(1, &it->second.query);
            it = states_.erase(it);
            continue;
        }
        if (cut) {
            it->second.hidden = false;
            it->second.asked = false;  // an answer about another view
        }
        ++it;
    }
}

Occlusion::State& Occlusion::state(const void* key) {
    State& s = states_[key];
    if (!s.query) {
        glGenQueries(1, &s.query);
        s.slot = nextSlot_++;
    }
    return s;
}

bool Occlusion::hidden(const void* key, const glm::mat4& box) {
    State& s = state(key);
    // A mesh the last picture did not meet (new, or switched on again) has no answer that holds.
    bool known = s.seen + 1 == picture_;
    // A second call for the same key in one picture would find `seen` already at picture_, take
    // the mesh as unknown and answer false.
    s.seen = picture_;
    if (s.asked) {
        GLuint ready = 0, any = 1;
        glGetQueryObjectuiv(s.query, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (ready) glGetQueryObjectuiv(s.query, GL_QUERY_RESULT, &any);
        // An answer that is not ready counts as visible: the mesh is drawn rather than waited for.
        s.hidden = ready && any == 0;
        s.asked = false;
    }
    s.box = grown(box);
    s.near = holds(s.box, eye_);
    if (!known || s.near) s.hidden = false;
    if (!s.hidden) return false;
    ++leftOut_;
    waiting_.push_back(&s);
    return true;
}

bool Occlusion::asks(const State& s) const {
    if (s.near) return false;
    // The last picture's count decides, as this one's is still growing. Above the limit the slots
    // take turns: slot 5 is asked in picture 7 (12 % 4 == 0) and next in picture 11.
    return drawnBefore_ <= kAskAllUpTo || (s.slot + picture_) % kAskEvery == 0;
}

void Occlusion::beginDrawn(const void* key) {
    auto it = states_.find(key);
    // Counted even when no query is sent, or the thinning in asks() would lower the very count
    // that switches it on.
    if (it != states_.end() && !it->second.near) ++drawn_;
    drawing_ = it != states_.end() && asks(it->second) ? &it->second : nullptr;
    lastQuery_ = drawing_ ? drawing_->query : 0;
    if (!drawing_) return;
    glBeginQuery(GL_SAMPLES_PASSED, drawing_->query);
    drawing_->asked = true;
}

bool Occlusion::counts(const void* key) const {
    auto it = states_.find(key);
    return it != states_.end() && asks(it->second);
}

void Occlusion::endDrawn() {
    if (drawing_) glEndQuery(GL_SAMPLES_PASSED);
    drawing_ = nullptr;
}

void Occlusion::testHidden(const glm::mat4& viewProjection, GLuint cube, GLsizei count) {
    if (waiting_.empty()) return;
    boxShader_->use();
    GLint matrix = boxShader_->uniform("uMatrix");
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBindVertexArray(cube);
    bool half = static_cast<int>(waiting_.size()) > kTestAllUpTo;
    for (State* s : waiting_) {
        // Not tested in this picture: the last answer (hidden) holds until the next.
        if (half && (s->slot & 1u) != (picture_ & 1u)) continue;
        glm::mat4 m = viewProjection * s->box;
        glUniformMatrix4fv(matrix, 1, GL_FALSE, glm::value_ptr(m));
        // A mirrored box reverses its triangles' winding; without the switch, culling would drop
        // the faces towards the eye and test the far ones.
        glFrontFace(glm::determinant(glm::mat3(s->box)) < 0 ? GL_CW : GL_CCW);
        glBeginQuery(GL_SAMPLES_PASSED, s->query);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
        glEndQuery(GL_SAMPLES_PASSED);
        s->asked = true;
    }
    // Depth writes stay off and culling stays on after this; only the states below are set back.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CCW);
    glDepthFunc(GL_LESS);
}

}  // namespace engine::window
