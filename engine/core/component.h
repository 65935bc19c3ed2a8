// A component is attached to one scene object and has an enabled flag. The engine calls its moments
// inside a guard (an error escaping one is logged and the next component runs):
//   onCreated    once, the first time its object is active (before anything of the scene starts)
//   onEnable     each time it becomes active-and-enabled in the scene
//   onStart      once, before its first frame update, the first time it is active-and-enabled
//   onUpdate     every frame while active-and-enabled
//   onDisable    each time it stops being active-and-enabled
//   onDestroy    once, at the end of the frame in which its object was destroyed
// Scripts add contact and application moments (see script.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class TypeInfo;
template <class T>
class TypeBuilder;

class Component : public Object {
public:
    static constexpr bool kIsScript = false;
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the scene, and not destroyed.
    bool isActiveAndEnabled() const;

    // The registered class name ("gameplay", "Camera"...).
    const std::string& className() const;

    virtual void onCreated() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    static void reflect(TypeBuilder<Component>& t);

private:
    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // onEnable ran without a matching onDisable
    bool pendingStart_ = false;
    bool inUpdateList_ = false;
    // Where the component sits in the world's update and start lists, so that freeing it takes it out
    // of them without a search.
    std::uint32_t updateSlot_ = 0;
    std::uint32_t startSlot_ = 0;
};

}  // namespace engine
