#include "engine/window/scene_renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"
#include "engine/window/meshes.h"
#include "engine/window/models.h"
#include "engine/window/occlusion.h"
#include "engine/window/shader.h"
#include "engine/window/textures.h"

namespace engine::window {

namespace {

constexpr int kMaxSuns = 2;
// How the scene's ambient intensity and lights become light on a surface: ambient 1 with a sun of
// intensity 1 lights a face turned to the sun fully.
constexpr float kAmbientScale = 0.45f;
constexpr float kSunScale = 0.7f;
constexpr float kLampScale = 1.6f;
constexpr float kFogStart = 0.6f;  // of the far clip distance: the view fades into the horizon before it

// The sun and the ambient light are worked out per vertex (exact for the flat faces of boxes and planes,
// smooth enough on cylinders and spheres), and so is the fog for everything but very large meshes (FOG 1
// per vertex, FOG 2 per pixel; planes are cut into cells so that their vertices follow the distance). The
// lamps near an object are worked out per pixel. Software rasterisers spend most of a frame in the pixel
// shader, so each mesh is drawn with the variant it needs: sampling only with a picture or pattern
// (TEXTURED), fog only when the mesh reaches into it, the light of the LAMPS lamps that reach it (an
// unrolled loop; none for most meshes), and one light per face for flat shapes (SMOOTH 0); a flat face
// without lamps has one colour (two with a pattern: its wall's and its glass's), lit, tinted and glowing,
// worked out at its vertices (FACE_COLOUR), so that its pixels only pick it and take their fog (a tenth of
// the city's 3D), and a pattern's pixels work out only the kind of pattern the model has. Vertex colours
// (attribute 3, white when a mesh has none) colour models without a texture; a model's painted parts take
// the skin's two colours (uPaint).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec3 uAmbient;
uniform int uSunCount;
uniform vec3 uSunDirection[2];
uniform vec3 uSunColor[2];
uniform vec3 uPaint[2];  // a model's skin colours (see models.h)
#if PATTERN
layout(location = 4) in vec2 aShare;
layout(location = 5) in vec3 aGlass;
out vec2 vCell;
#if PATTERN != 2
flat out vec2 vShare;
#endif
#if FACE_COLOUR
flat out vec3 vGlassColour;
#else
flat out vec3 vGlass;
#endif
#endif
#if FOG
uniform vec3 uEye;
uniform vec2 uFog;  // start, end
#endif
#if TEXTURED
out vec2 vUv;
#endif
#if FOG == 1
out float vFog;
#endif
#if FOG == 2 || LAMPS > 0
out vec3 vWorld;
#endif
#if LAMPS > 0
out vec3 vNormal;
#endif
#if FACE_COLOUR
uniform vec4 uColor;
uniform vec3 uEmission;
flat out vec3 vColour;  // lit, tinted and glowing: the same over the whole face
#elif SMOOTH
out vec3 vLight;
out vec3 vTint;
#else
flat out vec3 vLight;  // the faces of boxes and planes are flat: one light per face
flat out vec3 vTint;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
    vec3 normal = normalize(uNormalMatrix * aNormal);
#if TEXTURED
    vUv = aUv;
#endif
#if PATTERN
    vCell = aUv;
#if PATTERN != 2
    vShare = aShare;
#endif
#if !FACE_COLOUR
    vGlass = aGlass;
#endif
#endif
#if FOG == 1
    float f = clamp((length(world.xyz - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    vFog = f * f;
#endif
#if FOG == 2 || LAMPS > 0
    vWorld = world.xyz;
#endif
#if LAMPS > 0
    vNormal = normal;
#endif
    vec3 light = uAmbient;
    for (int i = 0; i < uSunCount; ++i) light += uSunColor[i] * max(dot(normal, -uSunDirection[i]), 0.0);
    vec3 tint = aColor.a > 0.75 ? aColor.rgb : aColor.rgb * (aColor.a > 0.25 ? uPaint[0] : uPaint[1]);
#if FACE_COLOUR
    vColour = uColor.rgb * tint * light + uEmission;
#if PATTERN
    vGlassColour = uColor.rgb * aGlass * light + uEmission;
#endif
#else
    vLight = light;
    vTint = tint;
#endif
}
)";

const char* kMeshFragment = R"(
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uRepeat;
#endif
#if FOG
uniform vec3 uFogColor;
#endif
#if FOG == 1
in float vFog;
#endif
#if FOG == 2
uniform vec3 uEye;
uniform vec2 uFog;  // start, end
#endif
#if FOG == 2 || LAMPS > 0
in vec3 vWorld;
#endif
#if LAMPS > 0
in vec3 vNormal;
uniform vec4 uLampPosition[LAMPS];   // xyz, range
uniform vec4 uLampDirection[LAMPS];  // xyz, cosine of the cone's half angle (-2 for a point light)
uniform vec3 uLampColor[LAMPS];
#endif
#if FACE_COLOUR
flat in vec3 vColour;
#elif SMOOTH
in vec3 vLight;
in vec3 vTint;
#else
flat in vec3 vLight;
flat in vec3 vTint;
#endif
#if PATTERN
in vec2 vCell;
#if PATTERN != 2
flat in vec2 vShare;
#endif
#if FACE_COLOUR
flat in vec3 vGlassColour;
#else
flat in vec3 vGlass;
#endif
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
#if PATTERN
    // Glass where the pixel lies in the glass share of its cell (PATTERN 1), or on every other cell
    // (PATTERN 2, a checkerboard), or either by its share (3).
#if PATTERN == 1
    vec2 inCell = fract(vCell);  // not `f`: the fog worked out per pixel below has that name
    bool glass = inCell.x < vShare.x && inCell.y < vShare.y;
#elif PATTERN == 2
    bool glass = mod(floor(vCell.x) + floor(vCell.y), 2.0) > 0.5;
#else
    vec2 inCell = fract(vCell);
    bool glass = vShare.x < 0.0 ? mod(floor(vCell.x) + floor(vCell.y), 2.0) > 0.5
                                : inCell.x < vShare.x && inCell.y < vShare.y;
#endif
#endif
#if FACE_COLOUR
    vec4 base = uColor;
#if PATTERN
    vec3 colour = glass ? vGlassColour : vColour;
#else
    vec3 colour = vColour;
#endif
#else
#if TEXTURED
    vec4 base = texture(uTexture, vUv * uRepeat) * uColor;
#else
    vec4 base = uColor;
#endif
#if PATTERN
    base.rgb *= glass ? vGlass : vTint;
#else
    base.rgb *= vTint;
#endif
    vec3 light = vLight;
#if LAMPS > 0
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    for (int i = 0; i < LAMPS; ++i) {
        vec3 toLamp = uLampPosition[i].xyz - vWorld;
        float distance = length(toLamp);
        vec3 l = toLamp / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uLampPosition[i].w, 0.0, 1.0);
        fade *= fade;
        float cutoff = uLampDirection[i].w;
        fade *= cutoff > -1.5 ? smoothstep(cutoff, cutoff + 0.06, dot(-l, uLampDirection[i].xyz)) : 1.0;
        light += uLampColor[i] * fade * (0.25 + 0.75 * max(dot(n, l), 0.0));
    }
#endif
    vec3 colour = base.rgb * light + uEmission;
#endif
#if FOG == 1
    colour = mix(colour, uFogColor, vFog);
#elif FOG == 2
    float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    colour = mix(colour, uFogColor, f * f);
#endif
    fragColor = vec4(colour, base.a);
}
)";

// The sky is drawn first, over the whole view, without the depth test: a grid over the screen whose
// corners carry the sky's colour in their direction (a gradient from the horizon to the zenith), so that
// its pixels only take the colour they are given. Drawn last behind everything, its pixels would each
// still pay for a depth test against what covers them, which costs a software rasteriser more where most
// of the sky shows (and less where none does: see drawSkyBehind).
constexpr int kSkyColumns = 16, kSkyRows = 12;

const char* kSkyVertex = R"(
layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec3 vColour;
void main() {
    vec4 far = uInverseViewProjection * vec4(aNdc, 1.0, 1.0);
    float up = normalize(far.xyz / far.w - uEye).y;
    vec3 sky = mix(uHorizon, uZenith, smoothstep(0.0, 0.6, up));
    vec3 ground = mix(uHorizon, uZenith * 0.45, smoothstep(0.0, -0.4, up));
    vColour = up >= 0.0 ? sky : ground;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec3 vColour;
out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
)";

bool fillsScreen(const Camera& c) {
    return c.viewport.x <= 0.001f && c.viewport.y <= 0.001f && c.viewport.z >= 0.999f &&
           c.viewport.w >= 0.999f;
}

glm::vec3 rgb(const glm::vec4& c) {
    return {c.r, c.g, c.b};
}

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

// The backdrop is drawn after every other opaque mesh, the higher first: wide flat surfaces lying on the
// ground (floors, roads, pavements) and big meshes around the eye (a room seen from inside). What stands
// on them or in them, and the road over the floor, then hide their pixels, which a software rasteriser
// rejects for a fraction of the cost of shading them. Drawn nearest first, the floor (whose nearest point
// is under the eye) would be shaded all over and then drawn over.
// Lying: its height at most a quarter of its narrower side, its longer side 50 m or more (roofs, cars and
// walls are not).
bool lyingSurface(const glm::vec3& reach) {
    return reach.y <= 0.25f * std::min(reach.x, reach.z) && std::max(reach.x, reach.z) >= 25.0f;
}
// Which patterns a model's surfaces carry (see models.h): 1 windows, 2 a checkerboard, 3 both, 0 none;
// those of the triangles of `count` indices from `first`, when given (a part).
int patternKinds(const ModelData& data, std::size_t first = 0, std::size_t count = 0) {
    int kinds = 0;
    auto add = [&](const ModelVertex& v) {
        if (v.share != glm::vec2(0.0f)) kinds |= v.share.x < 0.0f ? 2 : 1;
    };
    if (count == 0)
        for (const ModelVertex& v : data.vertices)
            add(v);
    for (std::size_t i = first; i < first + count; ++i)
        add(data.vertices[data.indices[i]]);
    return kinds;
}

// The longest side of any triangle of a model.
float longestEdge(const ModelData& data) {
    float longest = 0.0f;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k)
            longest = std::max(longest, glm::distance(data.vertices[data.indices[i + k]].position,
                                                      data.vertices[data.indices[i + (k + 1) % 3]].position));
    return longest;
}
// Around the eye: the eye inside its box, which is bigger than a bus's cabin (drawn first, as it hides the
// world).
constexpr float kRoomRadius = 15.0f;

// How far a box of half extents `half` placed by `m` reaches from its centre along the world's axes.
glm::vec3 worldReach(const glm::mat4& m, const glm::vec3& half) {
    glm::vec3 r(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        r += glm::abs(glm::vec3(m[axis])) * half[axis];
    return r;
}

std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    std::array<glm::vec4, 6> planes;
    glm::vec4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes)
        p /= glm::length(glm::vec3(p));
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
    std::vector<Lamp> lamps;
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

namespace {

std::unique_ptr<ShaderProgram> program(const char* vertex, const char* fragment, const char* defines = "") {
    std::string head = std::string("#version 330 core\n") + defines;
    return std::make_unique<ShaderProgram>((head + vertex).c_str(), (head + fragment).c_str());
}

// A vertex array with its buffers; `layout` sets up the attributes of the bound vertex buffer.
template <class V, class Layout>
SceneRenderer::Mesh upload(const std::vector<V>& vertices, const std::vector<std::uint32_t>& indices,
                           Layout layout) {
    SceneRenderer::Mesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    layout();
    m.count = static_cast<GLsizei>(indices.size());
    glBindVertexArray(0);
    return m;
}

void meshLayout() {
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 3, offsetof(Vertex, normal));
    attribute(2, 2, offsetof(Vertex, uv));
}

void modelLayout() {
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(ModelVertex, position));
    attribute(1, 3, offsetof(ModelVertex, normal));
    attribute(2, 2, offsetof(ModelVertex, uv));
    attribute(3, 4, offsetof(ModelVertex, colour));
    attribute(4, 2, offsetof(ModelVertex, share));
    attribute(5, 3, offsetof(ModelVertex, glass));
}

void release(SceneRenderer::Mesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
}

// The skin colours of a model's painted parts: the material's colour through its texture's colour, and
// through its pattern colour for the second (a skin without a pattern has one colour).
std::array<glm::vec3, 2> paintColours(const MeshRenderer& r) {
    const Material* m = r.material.get();
    glm::vec3 base = (m ? rgb(m->color) : glm::vec3(0.8f)) * rgb(r.tint);
    const Texture* t = m ? m->texture.get() : nullptr;
    if (!t) return {base, base};
    return {base * rgb(t->color), base * rgb(t->pattern.empty() ? t->color : t->patternColor)};
}

// The sky's grid over the screen, in normalised device coordinates.
SceneRenderer::Mesh makeSkyGrid() {
    std::vector<glm::vec2> corners;
    for (int j = 0; j <= kSkyRows; ++j)
        for (int i = 0; i <= kSkyColumns; ++i)
            corners.emplace_back(-1.0f + 2.0f * i / kSkyColumns, -1.0f + 2.0f * j / kSkyRows);
    std::vector<std::uint32_t> cells;
    for (int j = 0; j < kSkyRows; ++j)
        for (int i = 0; i < kSkyColumns; ++i) {
            std::uint32_t a = j * (kSkyColumns + 1) + i, b = a + kSkyColumns + 1;
            cells.insert(cells.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return upload(corners, cells, [] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    });
}

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, TextureCache& textures) : engine_(engine), textures_(textures) {
    skyShader_ = program(kSkyVertex, kSkyFragment);
    occlusion_ = std::make_unique<Occlusion>();
    for (auto shape : {MeshRenderer::Shape::Box, MeshRenderer::Shape::Cylinder, MeshRenderer::Shape::Plane,
                       MeshRenderer::Shape::Sphere}) {
        MeshData data = makeShape(shape);
        meshes_[static_cast<int>(shape)] = upload(data.vertices, data.indices, meshLayout);
    }
    sky_ = makeSkyGrid();
}

SceneRenderer::~SceneRenderer() {
    if (profileQuery_) glDeleteQueries(1, &profileQuery_);
    if (skyOrder_.query) glDeleteQueries(1, &skyOrder_.query);
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (auto& [cells, m] : planeGrids_)
        release(m);
    for (auto& [file, m] : models_)
        if (m.mesh.vao) release(m.mesh);
    glDeleteBuffers(1, &sky_.vbo);
    glDeleteBuffers(1, &sky_.ebo);
    glDeleteVertexArrays(1, &sky_.vao);
}

void SceneRenderer::gather() {
    items_.clear();
    ++gathered_;
    engine_.world().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (!r || !r->isEnabled() || !r->alive()) continue;
            const GpuModel* model = r->model.get() ? gpuModel(*r) : nullptr;
            if (r->model.get() && !model) continue;
            glm::mat4 matrix = o.transform().worldMatrix() *
                               glm::scale(glm::mat4(1.0f), model ? r->size : shapeScale(r->shape, r->size));
            if (!model || model->parts.empty()) {
                glm::vec3 lo = model ? model->min : glm::vec3(-0.5f),
                          hi = model ? model->max : glm::vec3(0.5f);
                addItem(*r, model, nullptr, r, lo, hi, matrix);
                continue;
            }
            for (const ModelPart& part : model->parts) {
                unsigned& key = partKeys_[{r, &part}];
                key = gathered_;
                addItem(*r, model, &part, &key, part.min, part.max, matrix);
            }
        }
    });
    // The keys of parts whose renderer has long gone (another scene) are let go.
    if (gathered_ % kForgetPartsAfter == 0)
        std::erase_if(partKeys_,
                      [&](const auto& entry) { return entry.second + kForgetPartsAfter < gathered_; });
}

void SceneRenderer::addItem(const MeshRenderer& r, const GpuModel* model, const ModelPart* part,
                            const void* key, const glm::vec3& lo, const glm::vec3& hi,
                            const glm::mat4& matrix) {
    // The sphere around the unit shape, or around the model's (or part's) box.
    glm::vec3 centre(matrix * glm::vec4((lo + hi) * 0.5f, 1.0f));
    glm::vec3 half = (hi - lo) * 0.5f;
    glm::vec3 axes(glm::length(glm::vec3(matrix[0])) * half.x, glm::length(glm::vec3(matrix[1])) * half.y,
                   glm::length(glm::vec3(matrix[2])) * half.z);
    const Material* m = r.material.get();
    float alpha = (m ? m->color.a : 1.0f) * r.tint.a;
    if (!model && r.shape == MeshRenderer::Shape::Plane) half.y = 0.0f;
    glm::vec3 reach = worldReach(matrix, half);
    bool lying = lyingSurface(reach);
    float scale = std::max({glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
                            glm::length(glm::vec3(matrix[2]))});
    items_.push_back({&r, model, part, key, lo, hi, matrix, centre, glm::length(axes), scale, alpha < 0.999f,
                      glm::determinant(glm::mat3(matrix)) < 0, lying, centre.y + reach.y});
}

const SceneRenderer::GpuModel* SceneRenderer::gpuModel(const MeshRenderer& r) {
    const Model& asset = *r.model.get();
    auto it = models_.find(asset.file);
    if (it == models_.end()) {
        GpuModel gpu;
        std::string error;
        auto data = loadModel(engine_.config().contentDir / "models" / asset.file, error);
        if (data) {
            gpu.mesh = upload(data->vertices, data->indices, modelLayout);
            gpu.min = data->min;
            gpu.max = data->max;
            gpu.pattern = patternKinds(*data);
            gpu.longestEdge = longestEdge(*data);
            gpu.inside = data->inside;
            if (data->parts.size() > 1) gpu.parts = data->parts;
            for (const ModelPart& part : gpu.parts)
                gpu.partPattern.push_back(patternKinds(*data, part.first, part.count));
        } else {
            engine_.log().error("model \"" + asset.name() + "\": " + error);
        }
        it = models_.emplace(asset.file, gpu).first;
    }
    return it->second.mesh.count > 0 ? &it->second : nullptr;
}

void SceneRenderer::gatherLights(Lights& lights) const {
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
        float cutoff = l->kind == Light::Kind::Spot
                           ? std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f))
                           : -2.0f;
        lights.lamps.push_back({glm::vec4(t.position(), std::max(l->range, 0.01f)),
                                glm::vec4(glm::normalize(t.forward()), cutoff), colour * kLampScale});
    }
}

void SceneRenderer::draw(int width, int height) {
    stats_ = {};
    textures_.beginFrame();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    // Meshes without vertex colours read white from attribute 3.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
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
    if (plan.main) drawCamera(*plan.main, width, height, lights, true);
    for (Camera* c : plan.overlays)
        drawCamera(*c, width, height, lights, false);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glBindVertexArray(0);
}

// `count`: how the step's pixels are counted (0 not at all, 1 here, 2 by the occlusion test's query).
template <class Step>
void SceneRenderer::profiled(MeshCost cost, bool main, int count, Step&& step) {
    if (!profiling_ || !main) {
        step();
        return;
    }
    if (!profileQuery_) glGenQueries(1, &profileQuery_);
    glFinish();
    int triangles = stats_.triangles;
    auto start = std::chrono::steady_clock::now();
    if (count == 1) glBeginQuery(GL_SAMPLES_PASSED, profileQuery_);
    step();
    if (count == 1) glEndQuery(GL_SAMPLES_PASSED);
    glFinish();
    cost.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cost.triangles = stats_.triangles - triangles;
    GLuint query = count == 1 ? profileQuery_ : count == 2 ? occlusion_->lastQuery() : 0;
    if (query) {
        GLuint64 samples = 0;
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        cost.pixels = static_cast<long long>(samples);
    }
    profile_.push_back(std::move(cost));
}

void SceneRenderer::drawCamera(const Camera& camera, int width, int height, const Lights& lights, bool main) {
    ++stats_.cameras;
    glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    int x = static_cast<int>(std::lround(v.x * width)), y = static_cast<int>(std::lround(v.y * height));
    int w = std::max(1, static_cast<int>(std::lround(v.z * width))),
        h = std::max(1, static_cast<int>(std::lround(v.w * height)));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);

    glm::mat4 viewProjection = projectionMatrix(camera, static_cast<float>(w) / h) * viewMatrix(camera);
    glm::vec3 eye = camera.object().transform().position();
    const RenderSettings& render = engine_.world().render();
    const Material* sky = render.sky.get();
    CameraLook look;
    look.viewProjection = viewProjection;
    look.eye = eye;
    look.horizon = rgb(camera.background);
    glm::vec3 ambientTint(1.0f);
    if (sky) {
        look.zenith = skyColour(*sky);
        look.horizon = horizonColour(look.zenith);
        ambientTint = glm::mix(glm::vec3(1.0f), look.zenith, 0.25f);
    }
    look.ambient = ambientTint * std::max(render.ambient, 0.0f) * kAmbientScale;
    look.farClip = std::max(camera.farClip, camera.nearClip + 0.01f);
    glm::vec3 clear = sky ? look.horizon : rgb(camera.background);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // In a closed room every pixel is the room's or of something in it: neither the sky nor the colour
    // behind them would show anywhere.
    bool enclosed = inClosedRoom(camera, static_cast<float>(w) / h);
    if (main) stats_.enclosed = enclosed;
    if (enclosed) sky = nullptr;
    GLbitfield clearing = GL_DEPTH_BUFFER_BIT | (enclosed ? 0 : GL_COLOR_BUFFER_BIT);
    if (main && profiling_) profile_.clear();
    profiled(MeshCost{"clear", {}}, main, 0, [&] { glClear(clearing); });
    // The clear above takes the whole view (a software rasteriser clears whole tiles quickest); the
    // meshes leave out the rows covered over the scene (OpenGL counts rows from the bottom).
    if (main && (coveredTop_ > 0 || coveredBottom_ > 0)) {
        int low = std::max(y, coveredBottom_), high = std::min(y + h, height - coveredTop_);
        glScissor(x, low, w, std::max(0, high - low));
    }

    // The sky first (or behind them, see drawSkyBehind), then opaque things roughly front to back (a software
    // rasteriser skips the hidden pixels of later ones) and, within a band of distance, by shader variant so
    // that the program changes seldom; then transparent things back to front over them.
    auto planes = frustumPlanes(viewProjection);
    // Opaque meshes by band of distance, then the backdrop (by height, the higher first).
    constexpr int kBackdrop = 4;
    struct Ordered {
        int band;
        int program;
        float key;  // nearest first; for the backdrop the higher first
        const Item* item;
    };
    std::vector<Ordered> opaque;
    std::vector<std::pair<float, const Item*>> transparent;
    look_ = look;
    bool occluding = main;
    // What the covered rows hid from the last picture shows at once when they change.
    if (main && coveredBefore_ != glm::ivec2(coveredTop_, coveredBottom_)) {
        occlusion_->forget();
        coveredBefore_ = {coveredTop_, coveredBottom_};
    }
    if (occluding) occlusion_->begin(&camera, eye, camera.object().transform().forward());
    for (const Item& item : items_) {
        if (!sphereVisible(planes, item.centre, item.radius)) {
            ++stats_.culled;
            continue;
        }
        float d = nearestDistance(item, eye);
        if (item.transparent) {
            transparent.emplace_back(d, &item);
            continue;
        }
        if (occluding && occlusion_->hidden(item.key, boxOf(item))) {
            ++stats_.occluded;
            continue;
        }
        int band = d < 12.0f ? 0 : d < 40.0f ? 1 : d < 120.0f ? 2 : 3;
        bool backdrop = item.lying || (d < 0.01f && item.radius >= kRoomRadius);
        if (backdrop) band = kBackdrop;
        opaque.push_back({band, variantKey(variantOf(item, lights)), backdrop ? -item.top : d, &item});
    }
    std::sort(opaque.begin(), opaque.end(), [](const Ordered& a, const Ordered& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.band == kBackdrop && a.key != b.key) return a.key < b.key;
        if (a.program != b.program) return a.program < b.program;
        return a.key < b.key;
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    ++cameraSerial_;
    current_ = nullptr;
    bool skyBehind = sky && main && skyGoesBehind();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    if (sky && !skyBehind) profiled(MeshCost{"sky", {}}, main, 1, [&] { drawSky(look); });
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    for (const Ordered& o : opaque) {
        int count = occluding && occlusion_->counts(o.item->key) ? 2 : 1;
        profiled(costOf(*o.item, lights), main, count, [&] {
            if (occluding) occlusion_->beginDrawn(o.item->key);
            drawItem(*o.item, lights);
            if (occluding) occlusion_->endDrawn();
        });
    }
    if (skyBehind) drawSkyBehind(look, main);
    if (occluding) {
        profiled(MeshCost{"hidden boxes", {}}, main, 0, [&] {
            const Mesh& cube = meshes_[static_cast<int>(MeshRenderer::Shape::Box)];
            occlusion_->testHidden(viewProjection, cube.vao, cube.count);
        });
        current_ = nullptr;
    }
    glDepthMask(GL_FALSE);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LESS);
    current_ = nullptr;
    for (auto& [d, item] : transparent)
        profiled(costOf(*item, lights), main, 1, [&] { drawItem(*item, lights); });
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

MeshCost SceneRenderer::costOf(const Item& item, const Lights& lights) const {
    if (!profiling_) return {};
    Variant v = variantOf(item, lights);
    MeshCost cost;
    cost.what = item.renderer->object().path() + (item.part ? "#" + item.part->name : "");
    cost.variant = std::string(v.textured ? "textured" : "flat") + (v.smooth ? " smooth" : "") +
                   (v.fog == 1   ? " fog/vertex"
                    : v.fog == 2 ? " fog/pixel"
                                 : "") +
                   (v.lamps ? " lamps:" + std::to_string(v.lamps) : "") + (v.pattern ? " pattern" : "");
    return cost;
}

// Whether the camera's eye is in a closed room, far enough from its walls that the near plane does not cut
// them, with the whole room nearer than the far clip.
bool SceneRenderer::inClosedRoom(const Camera& camera, float aspect) const {
    float nearClip = std::max(camera.nearClip, 0.01f);
    float farClip = std::max(camera.farClip, nearClip + 0.01f);
    float slope = std::tan(glm::radians(std::clamp(camera.fov, 1.0f, 179.0f)) * 0.5f);
    // How far the near plane's corners are from the eye.
    float reach = nearClip * std::sqrt(1.0f + slope * slope * (1.0f + aspect * aspect));
    glm::vec3 eye = camera.object().transform().position();
    for (const Item& item : items_) {
        if (!item.gpuModel || !item.gpuModel->inside || item.transparent) continue;
        const Box& inside = *item.gpuModel->inside;
        glm::vec3 scale(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                        glm::length(glm::vec3(item.model[2])));
        float margin = reach / std::min({scale.x, scale.y, scale.z});
        glm::vec3 local(glm::inverse(item.model) * glm::vec4(eye, 1.0f));
        if (glm::any(glm::lessThan(local, inside.min + margin)) ||
            glm::any(glm::greaterThan(local, inside.max - margin)))
            continue;
        glm::vec3 lo = item.gpuModel->min, hi = item.gpuModel->max;
        glm::vec3 farthest = glm::mix(hi, lo, glm::vec3(glm::greaterThan(local * 2.0f, lo + hi)));
        if (glm::distance(glm::vec3(item.model * glm::vec4(farthest, 1.0f)), eye) < farClip) return true;
    }
    return false;
}

// The placement of the unit cube on the box around a mesh.
glm::mat4 SceneRenderer::boxOf(const Item& item) {
    const glm::vec3 &lo = item.lo, &hi = item.hi;
    return item.model * glm::scale(glm::translate(glm::mat4(1.0f), (lo + hi) * 0.5f), hi - lo);
}

// How far the nearest point of a mesh's box is from the eye. Drawing in this order puts a road before the
// ground plane under it and a wall before what stands behind it, so hidden pixels are not shaded.
float SceneRenderer::nearestDistance(const Item& item, const glm::vec3& eye) {
    glm::vec3 local = glm::vec3(glm::inverse(item.model) * glm::vec4(eye, 1.0f));
    glm::vec3 nearest = glm::clamp(local, item.lo, item.hi);
    if (!item.gpuModel && item.renderer->shape == MeshRenderer::Shape::Plane) nearest.y = 0;
    return glm::distance(glm::vec3(item.model * glm::vec4(nearest, 1.0f)), eye);
}

void SceneRenderer::setCameraUniforms(ShaderProgram& shader, const CameraLook& look, const Lights& lights) {
    glUniformMatrix4fv(shader.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(look.viewProjection));
    glUniform3fv(shader.uniform("uEye"), 1, glm::value_ptr(look.eye));
    glUniform3fv(shader.uniform("uAmbient"), 1, glm::value_ptr(look.ambient));
    glUniform3fv(shader.uniform("uFogColor"), 1, glm::value_ptr(look.horizon));
    glUniform2f(shader.uniform("uFog"), look.farClip * kFogStart, look.farClip);
    glUniform1i(shader.uniform("uSunCount"), lights.suns);
    glUniform3fv(shader.uniform("uSunDirection"), kMaxSuns, glm::value_ptr(lights.sunDirection[0]));
    glUniform3fv(shader.uniform("uSunColor"), kMaxSuns, glm::value_ptr(lights.sunColor[0]));
    glUniform1i(shader.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
}

int SceneRenderer::variantKey(const Variant& v) {
    // Whether a face takes one colour follows from the others: it needs no bit of its own.
    return (v.textured ? 1 : 0) | (v.fog << 1) | (v.smooth ? 8 : 0) | (v.lamps << 4) | (v.pattern << 7);
}

SceneRenderer::MeshProgram& SceneRenderer::meshProgram(const Variant& v) {
    int key = variantKey(v);
    auto it = meshPrograms_.find(key);
    if (it == meshPrograms_.end()) {
        std::string defines = "#define TEXTURED " + std::to_string(v.textured ? 1 : 0) + "\n#define FOG " +
                              std::to_string(v.fog) + "\n#define SMOOTH " + std::to_string(v.smooth ? 1 : 0) +
                              "\n#define LAMPS " + std::to_string(v.lamps) + "\n#define PATTERN " +
                              std::to_string(v.pattern) + "\n#define FACE_COLOUR " +
                              std::to_string(v.faceColour ? 1 : 0) + "\n";
        it = meshPrograms_.emplace(key, MeshProgram{program(kMeshVertex, kMeshFragment, defines.c_str()), 0})
                 .first;
    }
    return it->second;
}

void SceneRenderer::drawSky(const CameraLook& look) {
    skyShader_->use();
    ++stats_.programSwitches;
    glm::mat4 inverse = glm::inverse(look.viewProjection);
    glUniformMatrix4fv(skyShader_->uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(skyShader_->uniform("uEye"), 1, glm::value_ptr(look.eye));
    glUniform3fv(skyShader_->uniform("uZenith"), 1, glm::value_ptr(look.zenith));
    glUniform3fv(skyShader_->uniform("uHorizon"), 1, glm::value_ptr(look.horizon));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(sky_.vao);
    // Only the rows of the grid that reach above the horizon: below it the ground covers the view, and
    // where it does not, the clear colour (the horizon's, as the fog's) stands in.
    auto up = [&](int i, int j) {
        glm::vec4 far =
            inverse * glm::vec4(-1.0f + 2.0f * i / kSkyColumns, -1.0f + 2.0f * j / kSkyRows, 1, 1);
        return glm::normalize(glm::vec3(far) / far.w - look.eye).y;
    };
    int first = kSkyRows, last = -1;
    for (int j = 0; j < kSkyRows; ++j) {
        float highest = -1.0f;
        for (int i = 0; i <= kSkyColumns; ++i)
            highest = std::max({highest, up(i, j), up(i, j + 1)});
        if (highest > -0.05f) {
            first = std::min(first, j);
            last = j;
        }
    }
    current_ = nullptr;
    if (last < first) return;
    GLsizei perRow = kSkyColumns * 6;
    GLsizei count = (last - first + 1) * perRow;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(first * perRow) * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

// A sky drawn first costs a software rasteriser the shading of each of its pixels, and each one is
// shaded again where a wall covers it; drawn behind the opaque meshes, each pays for a depth test, which
// costs less than shading a covered pixel but more than shading a visible one (in the showroom, where the
// room hides all of it, behind costs half as much; in the street, where most of it shows, a third more).
// So every few pictures the sky is drawn behind and its pixels that show are counted; it stays behind
// while none showed. Either way each pixel gets the same colour: the sky lies on the far plane, behind
// whatever is drawn, so the order is only a matter of cost. The answer is read when it is ready, so a
// picture never waits for it.
constexpr unsigned kSkyLookEvery = 16;

bool SceneRenderer::skyGoesBehind() {
    SkyOrder& s = skyOrder_;
    if (s.asked) {
        GLuint ready = 0;
        glGetQueryObjectuiv(s.query, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (ready) {
            GLuint showed = 0;
            glGetQueryObjectuiv(s.query, GL_QUERY_RESULT, &showed);
            s.behind = showed == 0;
            s.asked = false;
        }
    }
    s.ask = !s.asked && ++s.pictures >= kSkyLookEvery;
    return s.behind || s.ask;
}

void SceneRenderer::drawSkyBehind(const CameraLook& look, bool main) {
    SkyOrder& s = skyOrder_;
    stats_.skyBehind = true;
    if (!s.query) glGenQueries(1, &s.query);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);  // the far plane, where nothing was drawn
    if (s.ask) glBeginQuery(GL_SAMPLES_PASSED, s.query);
    profiled(MeshCost{"sky (behind)", {}}, main, 0, [&] { drawSky(look); });
    if (s.ask) {
        glEndQuery(GL_SAMPLES_PASSED);
        s.asked = true;
        s.pictures = 0;
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

int SceneRenderer::nearLamps(const Item& item, const Lights& lights,
                             std::array<const Lamp*, kMaxLampsPerMesh>& out) const {
    // The lamps whose reach touches the mesh, nearest first.
    std::array<std::pair<float, const Lamp*>, 16> near{};
    int count = 0;
    for (const auto& lamp : lights.lamps) {
        float d = glm::distance(glm::vec3(lamp.position), item.centre);
        if (d > lamp.position.w + item.radius || count == static_cast<int>(near.size())) continue;
        near[count++] = {d, &lamp};
    }
    std::sort(near.begin(), near.begin() + count,
              [](const auto& a, const auto& b) { return a.first < b.first; });
    count = std::min(count, kMaxLampsPerMesh);
    for (int i = 0; i < count; ++i)
        out[i] = near[i].second;
    return count;
}

void SceneRenderer::setFaceCulling(const Item& item) {
    // A plane is seen from both sides; closed shapes hide their back faces.
    if (!item.gpuModel && item.renderer->shape == MeshRenderer::Shape::Plane) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(item.mirrored ? GL_CW : GL_CCW);
    }
}

SceneRenderer::Variant SceneRenderer::variantOf(const Item& item, const Lights& lights) const {
    const MeshRenderer& r = *item.renderer;
    const Material* m = r.material.get();
    const GpuTexture& texture = textures_.get(m ? m->texture.get() : nullptr);
    std::array<const Lamp*, kMaxLampsPerMesh> lamps{};
    Variant v;
    v.textured = !texture.flat && !item.gpuModel;  // a model's skin is its vertex colours
    // Each part with the patterns it has: a room's walls are plain where its floor is tiled.
    if (item.gpuModel)
        v.pattern = item.part ? item.gpuModel->partPattern[item.part - item.gpuModel->parts.data()]
                              : item.gpuModel->pattern;
    v.lamps = nearLamps(item, lights, lamps);
    // Round shapes are shaded smoothly. Meshes wholly nearer than the fog's start need no fog; the fog of
    // a mesh whose vertices lie far apart (a mountain, a long wall) is worked out per pixel.
    v.smooth = r.shape == MeshRenderer::Shape::Cylinder || r.shape == MeshRenderer::Shape::Sphere;
    v.faceColour = !v.textured && !v.smooth && v.lamps == 0;
    // A model cut as finely as a plane's cells (no side of a triangle longer than a cell's diagonal, as
    // the city's floor) is fogged per vertex as a plane is.
    float fogStart = look_.farClip * kFogStart;
    bool cut = item.gpuModel && item.gpuModel->longestEdge * item.scale <= kPlaneCell * 1.42f;
    if (glm::distance(look_.eye, item.centre) + item.radius > fogStart)
        v.fog = (!item.gpuModel && r.shape == MeshRenderer::Shape::Plane) || cut ||
                        item.radius < 0.2f * look_.farClip
                    ? 1
                    : 2;
    return v;
}

const SceneRenderer::Mesh& SceneRenderer::meshOf(const Item& item) {
    if (item.gpuModel) return item.gpuModel->mesh;
    const MeshRenderer& r = *item.renderer;
    if (r.shape != MeshRenderer::Shape::Plane) return meshes_[static_cast<int>(r.shape)];
    glm::ivec2 cells = planeCells(r.size);
    if (cells == glm::ivec2(1, 1)) return meshes_[static_cast<int>(r.shape)];
    auto key = std::make_pair(cells.x, cells.y);
    auto it = planeGrids_.find(key);
    if (it == planeGrids_.end()) {
        MeshData data = makePlaneGrid(cells.x, cells.y);
        it = planeGrids_.emplace(key, upload(data.vertices, data.indices, meshLayout)).first;
    }
    return it->second;
}

void SceneRenderer::drawItem(const Item& item, const Lights& lights) {
    ++stats_.drawn;
    const MeshRenderer& r = *item.renderer;
    const Material* m = r.material.get();
    glm::vec4 colour = (m ? m->color : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f)) * r.tint;
    const GpuTexture& texture = textures_.get(m ? m->texture.get() : nullptr);
    if (texture.flat) colour *= texture.flatColour;
    if (item.gpuModel) colour = glm::vec4(1.0f, 1.0f, 1.0f, colour.a);
    std::array<const Lamp*, kMaxLampsPerMesh> lamps{};
    int lampCount = nearLamps(item, lights, lamps);
    Variant v = variantOf(item, lights);
    MeshProgram& variant = meshProgram(v);
    ShaderProgram& shader = *variant.shader;
    if (&shader != current_) {
        shader.use();
        ++stats_.programSwitches;
        current_ = &shader;
        if (variant.cameraSerial != cameraSerial_) {
            setCameraUniforms(shader, look_, lights);
            variant.cameraSerial = cameraSerial_;
        }
    }
    if (lampCount > 0) {
        std::array<glm::vec4, kMaxLampsPerMesh> position{}, direction{};
        std::array<glm::vec3, kMaxLampsPerMesh> lampColour{};
        for (int i = 0; i < lampCount; ++i) {
            position[i] = lamps[i]->position;
            direction[i] = lamps[i]->direction;
            lampColour[i] = lamps[i]->color;
        }
        glUniform4fv(shader.uniform("uLampPosition"), lampCount, glm::value_ptr(position[0]));
        glUniform4fv(shader.uniform("uLampDirection"), lampCount, glm::value_ptr(direction[0]));
        glUniform3fv(shader.uniform("uLampColor"), lampCount, glm::value_ptr(lampColour[0]));
    }
    glm::vec3 emission = m ? rgb(m->emission) : glm::vec3(0.0f);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(shader.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(shader.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(shader.uniform("uColor"), 1, glm::value_ptr(colour));
    glUniform3fv(shader.uniform("uEmission"), 1, glm::value_ptr(emission));
    if (item.gpuModel) {
        auto paint = paintColours(r);
        glUniform3fv(shader.uniform("uPaint"), 2, glm::value_ptr(paint[0]));
    }
    if (v.textured) {
        glUniform2fv(shader.uniform("uRepeat"), 1, glm::value_ptr(texture.repeat));
        glBindTexture(GL_TEXTURE_2D, texture.id);
    }
    setFaceCulling(item);
    const Mesh& mesh = meshOf(item);
    glBindVertexArray(mesh.vao);
    GLsizei count = item.part ? static_cast<GLsizei>(item.part->count) : mesh.count;
    std::size_t first = item.part ? item.part->first : 0;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    stats_.triangles += count / 3;
}

}  // namespace engine::window
