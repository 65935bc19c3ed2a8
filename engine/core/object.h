// Everything a script can hold a weak reference to (scene objects, components, assets) is an Object.
// Its handle outlives it; destroying the object clears the handle, so every reference reads null at once.
// The object keeps its own copy of that flag: the engine asks it of every component every frame, and the
// handle is a separate allocation (one cache miss more per component of a large scene).
#pragma once

#include <memory>

namespace engine {

class Object;

struct Handle {
    Object* target = nullptr;
};

class Object {
public:
    Object() : handle_(std::make_shared<Handle>(Handle{this})) {}
    virtual ~Object() { handle_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Handle>& handle() const { return handle_; }
    // False once the object has been destroyed (even while its memory is kept to the end of the frame).
    bool alive() const { return alive_; }

protected:
    void invalidateHandle() {
        handle_->target = nullptr;
        alive_ = false;
    }

private:
    std::shared_ptr<Handle> handle_;
    bool alive_ = true;
};

}  // namespace engine
