#include "engine/window/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"
#include "engine/window/meshes.h"
#include "engine/window/shader.h"
#include "engine/window/textures.h"

namespace engine::window {

namespace {

constexpr int kMaxSuns = 2;
constexpr int kMaxLights = 8;
// How the scene's ambient intensity and lights become light on a surface: ambient 1 with a sun of
// intensity 1 lights a face turned to the sun fully.
constexpr float kAmbientScale = 0.45f;
constexpr float kSunScale = 0.7f;
constexpr float kLampScale = 1.6f;
constexpr float kFogStart = 0.6f;  // of the far clip distance: the view fades into the horizon before it

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uRepeat;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uSunCount;
uniform vec3 uSunDirection[2];
uniform vec3 uSunColor[2];
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, range
uniform vec4 uLightDirection[8];  // xyz, cosine of the cone's half angle (-2 for a point light)
uniform vec3 uLightColor[8];
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv * uRepeat) * uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < uSunCount; ++i) light += uSunColor[i] * max(dot(n, -uSunDirection[i]), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uLightPosition[i].w, 0.0, 1.0);
        fade *= fade;
        float cutoff = uLightDirection[i].w;
        if (cutoff > -1.5) fade *= smoothstep(cutoff, cutoff + 0.06, dot(-l, uLightDirection[i].xyz));
        light += uLightColor[i] * fade * (0.25 + 0.75 * max(dot(n, l), 0.0));
    }
    vec3 colour = base.rgb * light + uEmission;
    float fog = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(colour, uFogColor, fog * fog), base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uEye);
    float up = direction.y;
    vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.6, up));
    vec3 ground = mix(uHorizon, uZenith * 0.45, smoothstep(0.0, -0.4, up));
    fragColor = vec4(up >= 0.0 ? sky : ground, 1.0);
}
)";

bool fillsScreen(const Camera& c) {
    return c.viewport.x <= 0.001f && c.viewport.y <= 0.001f && c.viewport.z >= 0.999f && c.viewport.w >= 0.999f;
}

glm::vec3 rgb(const glm::vec4& c) { return {c.r, c.g, c.b}; }

// The sky material's colour, through its texture's colour when it has one.
glm::vec3 skyColour(const Material& m) {
    glm::vec3 c = rgb(m.color);
    if (const Texture* t = m.texture.get()) c *= rgb(t->color);
    return c;
}

// The sky is paler at the horizon; a dark (night) sky keeps a dark horizon.
glm::vec3 horizonColour(const glm::vec3& zenith) {
    return glm::mix(zenith, glm::vec3(1.0f), 0.45f) * std::min(1.0f, 0.35f + glm::length(zenith));
}

std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    std::array<glm::vec4, 6> planes;
    glm::vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
    return planes;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace

struct SceneRenderer::Lights {
    int suns = 0;
    std::array<glm::vec3, kMaxSuns> sunDirection{};
    std::array<glm::vec3, kMaxSuns> sunColor{};
    int lamps = 0;
    std::array<glm::vec4, kMaxLights> position{};
    std::array<glm::vec4, kMaxLights> direction{};
    std::array<glm::vec3, kMaxLights> color{};
};

CameraPlan planCameras(const World& world) {
    CameraPlan plan;
    std::vector<Camera*> cameras;
    for (Camera* c : world.findComponents<Camera>())
        if (c->isEnabled()) cameras.push_back(c);
    for (Camera* c : cameras) {
        if (!fillsScreen(*c)) continue;
        if (!plan.main || c->depth > plan.main->depth ||
            (c->depth == plan.main->depth && c->object().tag() == "MainCamera" &&
             plan.main->object().tag() != "MainCamera"))
            plan.main = c;
    }
    for (Camera* c : cameras)
        if (!fillsScreen(*c)) plan.overlays.push_back(c);
    std::stable_sort(plan.overlays.begin(), plan.overlays.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return plan;
}

glm::mat4 viewMatrix(const Camera& camera) {
    const Transform& t = camera.object().transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 projectionMatrix(const Camera& camera, float aspect) {
    float nearClip = std::max(camera.nearClip, 0.01f);
    float farClip = std::max(camera.farClip, nearClip + 0.01f);
    float fov = std::clamp(camera.fov, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 0.01f), nearClip, farClip);
}

SceneRenderer::SceneRenderer(Engine& engine, TextureCache& textures)
    : engine_(engine), textures_(textures) {
    meshShader_ = std::make_unique<ShaderProgram>(kMeshVertex, kMeshFragment);
    skyShader_ = std::make_unique<ShaderProgram>(kSkyVertex, kSkyFragment);
    const MeshRenderer::Shape shapes[4] = {MeshRenderer::Shape::Box, MeshRenderer::Shape::Cylinder,
                                           MeshRenderer::Shape::Plane, MeshRenderer::Shape::Sphere};
    for (int i = 0; i < 4; ++i) {
        MeshData data = makeShape(shapes[i]);
        Mesh& m = meshes_[static_cast<int>(shapes[i])];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ebo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteVertexArrays(1, &skyVao_);
}

void SceneRenderer::gather() {
    items_.clear();
    engine_.world().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->isEnabled() || !r->alive()) continue;
            glm::mat4 model = o.transform().worldMatrix() * glm::scale(glm::mat4(1.0f), shapeScale(r->shape, r->size));
            glm::vec3 axes(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                           glm::length(glm::vec3(model[2])));
            const Material* m = r->material.get();
            float alpha = (m ? m->color.a : 1.0f) * r->tint.a;
            items_.push_back({r, model, glm::vec3(model[3]), 0.5f * glm::length(axes), alpha < 0.999f,
                              glm::determinant(glm::mat3(model)) < 0});
        }
    });
}

void SceneRenderer::gatherLights(Lights& lights) const {
    struct Lamp {
        float distance;
        glm::vec4 position, direction;
        glm::vec3 color;
    };
    std::vector<Lamp> lamps;
    Camera* eyeCamera = planCameras(engine_.world()).main;
    glm::vec3 eye = eyeCamera ? eyeCamera->object().transform().position() : glm::vec3(0.0f);
    for (Light* l : engine_.world().findComponents<Light>()) {
        if (!l->isEnabled()) continue;
        const Transform& t = l->object().transform();
        glm::vec3 colour = rgb(l->color) * l->intensity;
        if (l->kind == Light::Kind::Directional) {
            if (lights.suns >= kMaxSuns) continue;
            lights.sunDirection[lights.suns] = glm::normalize(t.forward());
            lights.sunColor[lights.suns] = colour * kSunScale;
            ++lights.suns;
            continue;
        }
        float cutoff = l->kind == Light::Kind::Spot ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)) : -2.0f;
        lamps.push_back({glm::distance(eye, t.position()), glm::vec4(t.position(), std::max(l->range, 0.01f)),
                         glm::vec4(glm::normalize(t.forward()), cutoff), colour * kLampScale});
    }
    // The lamps nearest the eye light the view.
    std::sort(lamps.begin(), lamps.end(), [](const Lamp& a, const Lamp& b) { return a.distance < b.distance; });
    for (const Lamp& lamp : lamps) {
        if (lights.lamps >= kMaxLights) break;
        lights.position[lights.lamps] = lamp.position;
        lights.direction[lights.lamps] = lamp.direction;
        lights.color[lights.lamps] = lamp.color;
        ++lights.lamps;
    }
}

void SceneRenderer::draw(int width, int height) {
    stats_ = {};
    textures_.beginFrame();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    CameraPlan plan = planCameras(engine_.world());
    if (!plan.main) {
        // Menus without a camera show the UI over a plain dark background.
        glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!plan.main && plan.overlays.empty()) return;
    gather();
    Lights lights;
    gatherLights(lights);
    if (plan.main) drawCamera(*plan.main, width, height, lights);
    for (Camera* c : plan.overlays) drawCamera(*c, width, height, lights);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
}

void SceneRenderer::drawCamera(const Camera& camera, int width, int height, const Lights& lights) {
    ++stats_.cameras;
    glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    int x = static_cast<int>(std::lround(v.x * width)), y = static_cast<int>(std::lround(v.y * height));
    int w = std::max(1, static_cast<int>(std::lround(v.z * width))), h = std::max(1, static_cast<int>(std::lround(v.w * height)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    glm::mat4 viewProjection = projectionMatrix(camera, static_cast<float>(w) / h) * viewMatrix(camera);
    glm::vec3 eye = camera.object().transform().position();
    const RenderSettings& render = engine_.world().render();
    const Material* sky = render.sky.get();
    glm::vec3 horizon = rgb(camera.background);
    glm::vec3 ambientTint(1.0f);
    glClearColor(camera.background.r, camera.background.g, camera.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (sky) {
        glm::vec3 zenith = skyColour(*sky);
        horizon = horizonColour(zenith);
        ambientTint = glm::mix(glm::vec3(1.0f), zenith, 0.25f);
        drawSky(viewProjection, eye, zenith);
    }

    meshShader_->use();
    glUniformMatrix4fv(meshShader_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshShader_->uniform("uEye"), 1, glm::value_ptr(eye));
    glm::vec3 ambient = ambientTint * std::max(render.ambient, 0.0f) * kAmbientScale;
    glUniform3fv(meshShader_->uniform("uAmbient"), 1, glm::value_ptr(ambient));
    glUniform3fv(meshShader_->uniform("uFogColor"), 1, glm::value_ptr(horizon));
    float farClip = std::max(camera.farClip, camera.nearClip + 0.01f);
    glUniform2f(meshShader_->uniform("uFog"), farClip * kFogStart, farClip);
    glUniform1i(meshShader_->uniform("uSunCount"), lights.suns);
    glUniform3fv(meshShader_->uniform("uSunDirection"), kMaxSuns, glm::value_ptr(lights.sunDirection[0]));
    glUniform3fv(meshShader_->uniform("uSunColor"), kMaxSuns, glm::value_ptr(lights.sunColor[0]));
    glUniform1i(meshShader_->uniform("uLightCount"), lights.lamps);
    glUniform4fv(meshShader_->uniform("uLightPosition"), kMaxLights, glm::value_ptr(lights.position[0]));
    glUniform4fv(meshShader_->uniform("uLightDirection"), kMaxLights, glm::value_ptr(lights.direction[0]));
    glUniform3fv(meshShader_->uniform("uLightColor"), kMaxLights, glm::value_ptr(lights.color[0]));
    glUniform1i(meshShader_->uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);

    // Opaque things front to back (cheap for a software rasteriser: hidden pixels are not shaded), then
    // transparent ones back to front over them.
    auto planes = frustumPlanes(viewProjection);
    std::vector<std::pair<float, const Item*>> opaque, transparent;
    for (const Item& item : items_) {
        if (!sphereVisible(planes, item.centre, item.radius)) {
            ++stats_.culled;
            continue;
        }
        float d = glm::distance(eye, item.centre);
        (item.transparent ? transparent : opaque).emplace_back(d, &item);
    }
    std::sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (auto& [d, item] : opaque) drawItem(*item);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (auto& [d, item] : transparent) drawItem(*item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::drawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const glm::vec3& zenith) {
    glm::vec3 horizon = horizonColour(zenith);
    skyShader_->use();
    glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(skyShader_->uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyShader_->uniform("uEye"), 1, glm::value_ptr(eye));
    glUniform3fv(skyShader_->uniform("uZenith"), 1, glm::value_ptr(zenith));
    glUniform3fv(skyShader_->uniform("uHorizon"), 1, glm::value_ptr(horizon));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawItem(const Item& item) {
    ++stats_.drawn;
    const MeshRenderer& r = *item.renderer;
    const Material* m = r.material.get();
    glm::vec4 colour = (m ? m->color : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)) * r.tint;
    const GpuTexture& texture = textures_.get(m ? m->texture.get() : nullptr);
    glm::vec3 emission = m ? rgb(m->emission) : glm::vec3(0.0f);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));

    glUniformMatrix4fv(meshShader_->uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(meshShader_->uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(meshShader_->uniform("uColor"), 1, glm::value_ptr(colour));
    glUniform3fv(meshShader_->uniform("uEmission"), 1, glm::value_ptr(emission));
    glUniform2fv(meshShader_->uniform("uRepeat"), 1, glm::value_ptr(texture.repeat));
    glBindTexture(GL_TEXTURE_2D, texture.id);
    // A plane is seen from both sides; closed shapes hide their back faces.
    if (r.shape == MeshRenderer::Shape::Plane) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
    }
    const Mesh& mesh = meshes_[static_cast<int>(r.shape)];
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::window
