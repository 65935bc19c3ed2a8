// The world holds the loaded scene's objects and the objects that survive scene loads, runs activation
// and the per-frame moments, queues destruction to the end of the frame and applies scene loads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class Component;
class Engine;
class Material;
class Script;

// The scene's render settings: the sky material and the ambient light intensity.
struct RenderSettings {
    Ref<Material> sky;
    float ambient = 1.0f;
    glm::vec4 fogColor{0.6f, 0.7f, 0.8f, 1.0f};
};

// A scene built by the loader and not yet in the world: nothing of it has run.
struct BuiltScene {
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
    RenderSettings render;
};

class World {
public:
    explicit World(Engine& engine);
    ~World();

    Engine& engine() const { return engine_; }

    // ---- the scene ----
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    RenderSettings& render() { return render_; }

    // Replaces the scene now: everything not surviving is disabled, destroyed and deleted; then the new
    // roots are added and, for each active object in file order, created and enabled.
    void replaceScene(BuiltScene scene, int buildIndex);
    // Removes everything, surviving objects included (a new launch).
    void clear();

    // ---- objects ----
    // Roots of the scene, then surviving roots.
    std::vector<SceneObject*> roots() const;
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Takes the object out of every lookup now (references read null); its components get onDisable and
    // onDestroy at the end of the frame.
    void destroy(SceneObject& object);
    // Marks an object (and so its root) to survive scene loads.
    void keepAcrossLoads(SceneObject& object);

    SceneObject* find(const std::string& path) const;
    SceneObject* findWithTag(const std::string& tag) const;
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;
    template <class T>
    T* findComponent() const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (!found && o.activeInHierarchy())
                if (auto* c = o.getComponent<T>()) found = c;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
        });
        return out;
    }

    // ---- frame steps ----
    void runStarts();
    void runUpdates();
    // Calls fn on every script active-and-enabled in the scene (application notifications).
    void broadcast(const std::function<void(Script&)>& fn);
    void reapDestroyed();

    // ---- used by SceneObject and Component ----
    void onActiveChanged(SceneObject& object);
    void onEnabledChanged(Component& component);
    void onComponentAttached(Component& component);
    bool isInWorld(const SceneObject& object) const;
    // Counts objects destroyed so far: parts of the engine holding components of their own (physics)
    // look for dead ones only when it moved.
    std::uint64_t destroyedCount() const { return destroyedCount_; }
    // Counts scene replacements (loads and clears): what was found in the old scene may be gone.
    std::uint64_t sceneCount() const { return sceneCount_; }

private:
    void activate(SceneObject& object);
    void deactivate(SceneObject& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void markDestroyed(SceneObject& object);
    void finalize(SceneObject& object);
    void deleteRoots(std::vector<std::unique_ptr<SceneObject>>& roots);
    void forgetComponents(const SceneObject& object);
    void compactUpdateList();
    void addRoot(std::unique_ptr<SceneObject> root);
    std::vector<std::unique_ptr<SceneObject>> takeReaped(std::vector<SceneObject*>& tops);

    Engine& engine_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    RenderSettings render_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> surviving_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> pendingStart_;
    // Holes (null entries) are left by freed components and closed by the next update pass.
    std::vector<Component*> updateList_;
    bool updateHoles_ = false;
    std::uint64_t destroyedCount_ = 0;
    std::uint64_t sceneCount_ = 0;
};

}  // namespace engine
