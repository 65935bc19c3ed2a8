/*
 * Maintains the tree of scene objects and answers lookups in it. A parent owns its children, while
 * `parent_` is a plain pointer back, so addChild and detachChild change both sides together and
 * force the moved subtree's transforms to recompute. Lookups by index, name or path pass over
 * children already marked destroyed, which can still sit in `children_`. Changes of flag, child or
 * component are reported to the world after the object's own state is updated.
 */
#include "engine/core/scene_object.h"

#include <cstdint>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

bool childIndexStep(std::string_view step, std::size_t& index) {
    // A lone "#" is an ordinary name, and so is "#2a" once the loop meets the letter; `index` is
    // then left untouched.
    if (step.size() < 2 || step[0] != '#') return false;
    std::size_t n = 0;
    for (char ch : step.substr(1)) {
        if (ch < '0' || ch > '9') return false;
        std::size_t digit = std::size_t(ch - '0');
        // Tests before multiplying, so the product cannot wrap. Once n reaches SIZE_MAX it stays
        // there whatever digits follow.
        n = n > (SIZE_MAX - digit) / 10 ? SIZE_MAX : n * 10 + digit;
    }
    index = n;
    return true;
}

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, while this object's handle still reads the object.
    children_.clear();
    components_.clear();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    world_.onActiveChanged(*this);
}

// Counts only children not destroyed: with A destroyed and B, C after it, child(1) is C.
SceneObject* SceneObject::child(std::size_t index) const {
    std::size_t i = 0;
    for (auto& c : children_) {
        if (c->destroyed_) continue;
        if (i++ == index) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::findChild(const std::string& childName) const {
    for (auto& c : children_)
        if (!c->destroyed_ && c->name_ == childName) return c.get();
    return nullptr;
}

// Walks one step per slash: "Cabin/#2" looks up the name "Cabin", then that object's child 2.
// Empty steps are skipped, so "Cabin//Start" equals "Cabin/Start" and an empty path gives this
// object. A failed step makes `at` null and ends the loop.
SceneObject* SceneObject::findPath(const std::string& path) const {
    const SceneObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        std::string step = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!step.empty()) {
            if (std::size_t index = 0; childIndexStep(step, index))
                at = at->child(index);
            else
                at = at->findChild(step);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    child->parent_ = this;
    // Forced because the child may already be dirty, where an ordinary invalidate would stop
    // without giving it a new version.
    child->transform_.invalidate(true);
    children_.push_back(std::move(child));
    // A subtree assembled outside the world reports nothing here.
    if (world_.isInWorld(*this)) world_.onActiveChanged(ref);
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it)
        if (it->get() == &child) {
            // Ownership is moved out first; erasing the slot while it still held the child would
            // destroy it.
            auto out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            out->transform_.invalidate(true);
            return out;
        }
    return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before the world is told, so the component already knows its object by then.
    component->object_ = this;
    components_.push_back(std::move(component));
    world_.onComponentAttached(ref);
    return ref;
}

bool SceneObject::isLive(const Component& c) {
    return c.alive();
}

}  // namespace engine
