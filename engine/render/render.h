// What the window build draws: meshes with materials, cameras, lights and animation controllers. Headless
// runs keep the state only.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace engine {

// A model an artist can open: a glTF 2.0 file under content/models. Only the window build reads the file
// (headless runs draw nothing and keep the name). Its materials named "paint" and "paint_band" take the
// colours of the renderer's material (the skin: its colour and its pattern colour); the others keep their
// own colours.
class Model : public Asset {
public:
    std::string file;
    static void reflect(TypeBuilder<Model>& t);
};

class MeshRenderer : public Component {
public:
    enum class Shape { Box, Cylinder, Plane, Sphere };
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};  // box: extents; cylinder: diameter x height x diameter; plane: x by z
    // When set, the model is drawn in place of the shape, scaled by `size`.
    Ref<Model> model;
    Ref<Material> material;
    glm::vec4 tint{1.0f};
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

class Camera : public Component {
public:
    float fov = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;  // among active cameras the highest depth draws last (on top)
    glm::vec4 background{0.45f, 0.62f, 0.85f, 1.0f};
    // Picture-in-picture cameras (a mirror view) draw into this rect of the screen, 0..1.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};

    // The main camera: the active camera tagged "MainCamera" with the highest depth, else any active one.
    static Camera* main(const class World& world);
    static void reflect(TypeBuilder<Camera>& t);
};

class Light : public Component {
public:
    enum class Kind { Directional, Point, Spot };
    Kind kind = Kind::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 45.0f;
    static void reflect(TypeBuilder<Light>& t);
};

// An animation controller: enabled, it plays its clip; disabled, it holds its pose. The clip is a simple
// motion of the object itself: a swing (rotation about an axis) or a slide, played once or looped.
class Animator : public Component {
public:
    std::string clip = "swing";  // swing, slide, bob
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float amount = 90.0f;   // degrees (swing) or metres (slide, bob)
    float duration = 1.0f;  // seconds for one play
    bool loop = false;
    bool pingPong = false;

    float progress() const { return progress_; }
    // A clip that has played to its end plays again from the start when its controller is enabled
    // again (a door opens at every stop); one stopped half-way goes on from where it held.
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    static void reflect(TypeBuilder<Animator>& t);

private:
    void apply();
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool captured_ = false;
    float progress_ = 0;  // 0..1 of one play
};

void registerRenderTypes();

}  // namespace engine
