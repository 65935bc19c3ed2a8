// Draws the 3D scene with OpenGL 3.3: every MeshRenderer on an active object with its material (colour,
// main texture, emission) and tint, lit by the scene's ambient intensity, its directional lights (the sun)
// and up to eight point and spot lights (headlights, lamps), under the scene's sky material.
//
// Cameras: the full-screen view is the active camera of the highest depth among those that fill the
// screen (the "MainCamera" tag breaks ties); cameras with a smaller viewport (a mirror) draw on top in
// their rect, by depth. Field of view, near and far clip distances are each camera's own and are read
// every frame, so a camera switch or a zoom shows at once.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/window/gl.h"
#include "engine/window/models.h"

namespace engine {
class Camera;
class Engine;
class Material;
class MeshRenderer;
class World;
}  // namespace engine

namespace engine::window {

class Occlusion;
class ShaderProgram;
class TextureCache;

// What a picture drew.
struct RenderStats {
    int cameras = 0;
    int drawn = 0;     // meshes
    int culled = 0;    // meshes outside the view of a camera
    int occluded = 0;  // meshes the main camera's last picture found hidden behind others
    int drawCalls = 0;
    int triangles = 0;
    int programSwitches = 0;
    bool skyBehind = false;  // the main camera's sky was drawn behind the opaque meshes (see drawSkyBehind)
    bool enclosed = false;   // the main camera's eye was in a closed room: no sky, no colour cleared
};

// What one mesh of the main camera's picture cost, measured with the rasteriser waited for around it
// (render_bench --profile): where a frame's time goes.
struct MeshCost {
    std::string what;     // the object's path, or "sky", "clear", "hidden boxes"
    std::string variant;  // the shader variant
    int triangles = 0;
    long long pixels = -1;  // fragments that passed the depth test (-1: not counted)
    double ms = 0.0;
};

// The cameras a frame draws: the full-screen one (may be null) and the picture-in-picture ones, in order.
struct CameraPlan {
    Camera* main = nullptr;
    std::vector<Camera*> overlays;
};
CameraPlan planCameras(const World& world);

// A camera's view and projection for a viewport of the given aspect ratio.
glm::mat4 viewMatrix(const Camera& camera);
glm::mat4 projectionMatrix(const Camera& camera, float aspect);

class SceneRenderer {
public:
    SceneRenderer(Engine& engine, TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the scene into the current framebuffer of `width` x `height` pixels.
    void draw(int width, int height);

    const RenderStats& stats() const { return stats_; }

    // Rows at the top and at the bottom of the window that something opaque drawn over the scene covers
    // from edge to edge (a banner advert). The main camera leaves them out: nothing of it shows there.
    void setCoveredRows(int top, int bottom) {
        coveredTop_ = std::max(top, 0);
        coveredBottom_ = std::max(bottom, 0);
    }

    // Measures each mesh of the main camera's pictures (slow: the rasteriser is waited for around each).
    void setProfiling(bool on) { profiling_ = on; }
    const std::vector<MeshCost>& profile() const { return profile_; }

    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };

private:
    // A model read from its file, on the GPU; `mesh.count` 0 when it could not be read.
    struct GpuModel {
        Mesh mesh;
        glm::vec3 min{0.0f}, max{0.0f};
        // A model of several parts (models.h) is drawn part by part, each one left out on its own when
        // it is out of view or hidden; empty for a model of one part.
        std::vector<ModelPart> parts;
        int pattern = 0;               // windows (1) or tiles (2) or both (3) drawn per pixel (see models.h)
        std::vector<int> partPattern;  // each part's, as `pattern`
        float longestEdge = 0.0f;      // of its triangles, in the model's units
        std::optional<Box> inside;     // a closed room (see models.h)
    };
    struct Item {
        const MeshRenderer* renderer;
        const GpuModel* gpuModel;  // null for the shapes
        const ModelPart* part;     // null for the whole mesh
        const void* key;           // what the occlusion test knows it by
        glm::vec3 lo, hi;          // its box, in the mesh's units
        glm::mat4 model;
        glm::vec3 centre;
        float radius;
        float scale;  // the longest of its placement's axes
        bool transparent;
        bool mirrored;  // a negative scale turns the winding over
        bool lying;     // a wide flat surface lying on the ground (a road, a floor)
        float top;      // the height of its box's upper side
    };
    static constexpr int kMaxLampsPerMesh = 4;
    // A point or spot light (a lamp, a headlight).
    struct Lamp {
        glm::vec4 position;   // xyz, range
        glm::vec4 direction;  // xyz, cosine of the cone's half angle (-2 for a point light)
        glm::vec3 color;
    };
    struct Lights;
    // What one camera's frame is drawn with.
    struct CameraLook {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        glm::vec3 zenith{0.0f};
        glm::vec3 horizon{0.0f};
        glm::vec3 ambient{0.0f};
        float farClip = 1000.0f;
    };

    void gather();
    void addItem(const MeshRenderer& r, const GpuModel* model, const ModelPart* part, const void* key,
                 const glm::vec3& lo, const glm::vec3& hi, const glm::mat4& matrix);
    void gatherLights(Lights& lights) const;
    void drawCamera(const Camera& camera, int width, int height, const Lights& lights, bool main);
    static glm::mat4 boxOf(const Item& item);
    static float nearestDistance(const Item& item, const glm::vec3& eye);
    bool inClosedRoom(const Camera& camera, float aspect) const;
    void setCameraUniforms(ShaderProgram& shader, const CameraLook& look, const Lights& lights);
    void drawSky(const CameraLook& look);
    struct MeshProgram {
        std::unique_ptr<ShaderProgram> shader;
        unsigned cameraSerial = 0;  // the camera whose uniforms it holds
    };
    // The shader variant a mesh needs (see the shaders in scene_renderer.cpp).
    struct Variant {
        bool textured = false;
        int fog = 0;  // 0 none, 1 per vertex, 2 per pixel
        bool smooth = false;
        int lamps = 0;
        int pattern = 0;          // as the model's
        bool faceColour = false;  // its colours worked out per vertex (flat, untextured, no lamps)
    };
    MeshProgram& meshProgram(const Variant& variant);
    int nearLamps(const Item& item, const Lights& lights,
                  std::array<const Lamp*, kMaxLampsPerMesh>& out) const;
    void setFaceCulling(const Item& item);
    Variant variantOf(const Item& item, const Lights& lights) const;
    static int variantKey(const Variant& v);
    void drawItem(const Item& item, const Lights& lights);
    MeshCost costOf(const Item& item, const Lights& lights) const;
    template <class Step>
    void profiled(MeshCost cost, bool main, int count, Step&& step);
    const Mesh& meshOf(const Item& item);
    const GpuModel* gpuModel(const MeshRenderer& r);

    Engine& engine_;
    TextureCache& textures_;
    std::map<int, MeshProgram> meshPrograms_;  // by variant, compiled on first use
    std::unique_ptr<ShaderProgram> skyShader_;
    std::unique_ptr<Occlusion> occlusion_;
    ShaderProgram* current_ = nullptr;
    Mesh meshes_[4];
    std::map<std::pair<int, int>, Mesh> planeGrids_;  // by cells across and along
    std::map<std::string, GpuModel> models_;          // by file, read on first use
    // The occlusion test's keys for the parts of models, by renderer and part (the nodes' addresses),
    // each holding the last picture that met it.
    std::map<std::pair<const MeshRenderer*, const ModelPart*>, unsigned> partKeys_;
    unsigned gathered_ = 0;  // pictures
    static constexpr unsigned kForgetPartsAfter = 600;
    Mesh sky_;
    std::vector<Item> items_;
    std::vector<const Item*> order_;
    RenderStats stats_;
    bool profiling_ = false;
    std::vector<MeshCost> profile_;
    GLuint profileQuery_ = 0;
    CameraLook look_;
    unsigned cameraSerial_ = 0;
    int coveredTop_ = 0, coveredBottom_ = 0;
    glm::ivec2 coveredBefore_{0};  // the rows covered at the main camera's last picture
    // Where the main camera's sky goes: first, without the depth test, while it shows; behind the opaque
    // meshes while the last look found none of it showing (a room seen from inside).
    struct SkyOrder {
        GLuint query = 0;       // the sky pixels that showed when it was last looked at
        bool asked = false;     // a query is out
        bool ask = false;       // this picture looks
        bool behind = false;    // what the last answer said: nothing showed
        unsigned pictures = 0;  // since the last look
    } skyOrder_;
    bool skyGoesBehind();
    void drawSkyBehind(const CameraLook& look, bool main);
};

}  // namespace engine::window
