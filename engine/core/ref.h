// Weak references from scripts to scene objects, components and assets. A reference reads null when it
// was never assigned or its target was destroyed; dereferencing a null reference throws MissingReference.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace engine {

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string readableTypeName(const std::type_info& type);
[[noreturn]] void throwMissingReference(const std::type_info& type, const char* field);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : nullptr) {}
    Ref(T& target) : handle_(target.handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.rawHandle()), field_(other.fieldName()) {}

    T* get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    T& deref() const {
        T* p = get();
        if (!p) throwMissingReference(typeid(T), field_);
        return *p;
    }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() { handle_.reset(); }
    // The field name used in error messages; set when a scene file assigns the reference.
    void setFieldName(const char* field) { field_ = field; }
    const char* fieldName() const { return field_; }
    const std::shared_ptr<Handle>& rawHandle() const { return handle_; }
    void setRawHandle(std::shared_ptr<Handle> h) { handle_ = std::move(h); }

private:
    std::shared_ptr<Handle> handle_;
    const char* field_ = nullptr;
};

}  // namespace engine
