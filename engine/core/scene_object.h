// A scene object: name, tag, own active flag, parent and ordered children, a transform and components.
// It is active in the scene when its own flag and every ancestor's flag are on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class World;

// One step of an object path ("Cabin/Buttons/Start"; "#2" is the child at index 2). True when `step` is
// an index step; `index` is then the child's index, or SIZE_MAX for a number too large to be anyone's
// (so it names no child instead of failing to convert). Scene files and the runner's targets share it.
bool childIndexStep(std::string_view step, std::size_t& index);

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    // Showing and hiding an object sets its own flag; moments run for the subtree whose state changes.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    // Sets the own flag without running any moment: for objects being built, not yet in the world.
    void setActiveFlag(bool active) { activeSelf_ = active; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject* child(std::size_t index) const;
    SceneObject* findChild(const std::string& name) const;
    // A path of child names below this object: "Cabin/Buttons/Start"; "#2" steps to the child at index 2.
    SceneObject* findPath(const std::string& path) const;
    std::string path() const;

    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isLive(*c)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);

    World& world() const { return world_; }
    // Destroyed objects are out of every lookup; their memory goes at the end of the frame.
    bool destroyed() const { return destroyed_; }
    bool survivesLoads() const { return survivesLoads_; }

private:
    friend class World;
    static bool isLive(const Component& c);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool survivesLoads_ = false;
    // On a root: it is one of the world's roots (so its whole subtree is in the world).
    bool inWorld_ = false;
    // Destroyed and being taken out of its parent or the roots at the end of this frame.
    bool reaping_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* SceneObject::getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
        if (!c->destroyed())
            if (auto* t = c->getComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace engine
