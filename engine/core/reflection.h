// Reflection: each component, asset and record class declares its serialised fields, bindable actions and
// process-wide statics once, in a small table next to the class:
//
//     void toool::reflect(engine::TypeBuilder<toool>& t) {
//         t.field("cash_txt", &toool::cash_txt).action("coin", &toool::coin).staticValue("count", &count);
//     }
//
// The same table serves the scene loader, button bindings and the automation runner.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class Asset;
class SceneObject;
class TypeInfo;
template <class T>
class TypeBuilder;

// The type of a reflected field, as the scene loader validates it.
struct FieldType {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vec2,
        Vec3,
        Color,
        Enum,
        ObjectRef,
        ComponentRef,
        AssetRef,
        Record,
        Binding,
        List
    };
    FieldType() = default;
    FieldType(Kind k) : kind(k) {}

    Kind kind = Kind::Bool;
    // ComponentRef, AssetRef, Record: the C++ class, looked up in the registry when needed.
    std::type_index refType = typeid(void);
    std::vector<std::string> enumNames;
    std::shared_ptr<const FieldType> element;  // List
    // Numbers (Int, Float, Enum, and each number of Vec2, Vec3 and Color): what the member can hold,
    // narrowed where the field's meaning rules numbers out (a size is never negative). The scene loader
    // turns a number outside into a content error instead of an overflowing conversion.
    double minimum = -std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::max();

    std::string describe() const;
    const TypeInfo* refInfo() const;

private:
    // Found on first use: looking a class up by its type hashes the type's whole name.
    mutable const TypeInfo* refInfo_ = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // `instance` is a pointer to the declaring class (see TypeInfo::instance).
    std::function<void(void* instance, const Value&)> set;
    std::function<Value(const void* instance)> get;
};

struct ActionInfo {
    enum class Arg { None, Int, String };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(void* instance, const Value& arg)> call;
};

struct StaticInfo {
    std::string name;
    FieldType type;
    std::function<void(const Value&)> set;
    std::function<Value()> get;
};

class TypeInfo {
public:
    enum class Category { Component, Asset, Record };

    std::string name;
    Category category = Category::Component;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;  // fields and actions are inherited
    bool isScript = false;

    std::function<std::unique_ptr<Object>()> create;  // components and assets
    std::function<bool(const Object*)> isInstance;    // components and assets
    std::function<void*(Object*)> instance;           // Object* -> declaring-class pointer
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::vector<StaticInfo> statics;
    std::function<void()> resetStatics;

    // Lookups walk up the base chain. `owner` receives the class that declares the member.
    const FieldInfo* field(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    const ActionInfo* action(std::string_view actionName, const TypeInfo** owner = nullptr) const;
    const StaticInfo* staticValue(std::string_view staticName) const;
    bool derivesFrom(const TypeInfo& other) const;

    // Reads or writes a field of a live component or asset; false when there is no such field.
    bool setField(Object& obj, std::string_view fieldName, const Value& value) const;
    bool getField(const Object& obj, std::string_view fieldName, Value& out) const;
    bool callAction(Object& obj, std::string_view actionName, const Value& arg) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Registers T under `name` (idempotent) and runs T::reflect when T has one.
    template <class T>
    TypeInfo& add(std::string name);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered class of a live object (its most derived registered type).
    const TypeInfo* typeOf(const Object& obj) const;
    std::vector<const TypeInfo*> all() const;

    // Puts every process-wide static back to zero/false/null (a new launch).
    void resetStatics() const;

private:
    TypeInfo& slot(std::type_index type, std::string name);
    const TypeInfo* defaultBase(std::type_index forType, bool isComponent, bool isScript) const;

    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Looked up by views of names (as a scene file holds them) without making strings of them.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

inline TypeRegistry& types() {
    return TypeRegistry::instance();
}

// ---- field traits: how a C++ member maps to a field type and a Value ----

template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::reflect(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

template <class M, class = void>
struct FieldTraits;

// A number field holding an M: the numbers an M can take.
template <class M>
FieldType numberType(FieldType::Kind kind) {
    FieldType t{kind};
    t.minimum = static_cast<double>(std::numeric_limits<M>::lowest());
    t.maximum = static_cast<double>(std::numeric_limits<M>::max());
    return t;
}

template <>
struct FieldTraits<bool> {
    static FieldType type() { return {FieldType::Kind::Bool}; }
    static Value get(bool v) { return Value(v); }
    static void set(bool& m, const Value& v) { m = v.asBool(); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static FieldType type() { return numberType<M>(FieldType::Kind::Int); }
    static Value get(M v) { return Value(static_cast<double>(v)); }
    static void set(M& m, const Value& v) { m = static_cast<M>(v.asNumber()); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static FieldType type() { return numberType<M>(FieldType::Kind::Float); }
    static Value get(M v) { return Value(static_cast<double>(v)); }
    static void set(M& m, const Value& v) { m = static_cast<M>(v.asNumber()); }
};

template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    static FieldType type() { return numberType<int>(FieldType::Kind::Enum); }
    static Value get(M v) { return Value(static_cast<double>(static_cast<int>(v))); }
    static void set(M& m, const Value& v) { m = static_cast<M>(static_cast<int>(v.asNumber())); }
};

template <>
struct FieldTraits<std::string> {
    static FieldType type() { return {FieldType::Kind::String}; }
    static Value get(const std::string& v) { return Value(v); }
    static void set(std::string& m, const Value& v) { m = v.asString(); }
};

Value vectorValue(const float* components, int count);
void readVector(const Value& v, float* components, int count);

template <>
struct FieldTraits<glm::vec2> {
    static FieldType type() { return numberType<float>(FieldType::Kind::Vec2); }
    static Value get(const glm::vec2& v) { return vectorValue(&v.x, 2); }
    static void set(glm::vec2& m, const Value& v) { readVector(v, &m.x, 2); }
};
template <>
struct FieldTraits<glm::vec3> {
    static FieldType type() { return numberType<float>(FieldType::Kind::Vec3); }
    static Value get(const glm::vec3& v) { return vectorValue(&v.x, 3); }
    static void set(glm::vec3& m, const Value& v) { readVector(v, &m.x, 3); }
};
// Colours are RGBA, 0 to 1.
template <>
struct FieldTraits<glm::vec4> {
    static FieldType type() { return numberType<float>(FieldType::Kind::Color); }
    static Value get(const glm::vec4& v) { return vectorValue(&v.x, 4); }
    static void set(glm::vec4& m, const Value& v) { readVector(v, &m.x, 4); }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType type() {
        FieldType t;
        if constexpr (std::is_same_v<T, SceneObject>) {
            t.kind = FieldType::Kind::ObjectRef;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            t.kind = FieldType::Kind::ComponentRef;
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "references point at objects, components or assets");
            t.kind = FieldType::Kind::AssetRef;
        }
        t.refType = typeid(T);
        return t;
    }
    static Value get(const Ref<T>& r) { return Value::reference(r.rawHandle()); }
    static void set(Ref<T>& m, const Value& v) {
        m.setRawHandle(v.isReference() ? v.asReference() : nullptr);
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType t{FieldType::Kind::List};
        t.element = std::make_shared<FieldType>(FieldTraits<E>::type());
        return t;
    }
    static Value get(const std::vector<E>& list) {
        ValueList out;
        out.reserve(list.size());
        for (const auto& e : list)
            out.push_back(FieldTraits<E>::get(e));
        return Value(std::move(out));
    }
    static void set(std::vector<E>& m, const Value& v) {
        m.clear();
        if (!v.isList()) return;
        for (const auto& e : v.asList()) {
            E item{};
            FieldTraits<E>::set(item, e);
            m.push_back(std::move(item));
        }
    }
};

void setRecordFields(const TypeInfo& info, void* record, const Value& v);
Value getRecordFields(const TypeInfo& info, const void* record);
const TypeInfo& recordInfo(std::type_index type);

// Plain structs with their own reflect table (for example one banner slot's settings).
template <class R>
struct FieldTraits<R, std::enable_if_t<HasReflect<R>::value && !std::is_base_of_v<Object, R>>> {
    static FieldType type() {
        FieldType t{FieldType::Kind::Record};
        t.refType = typeid(R);
        return t;
    }
    static Value get(const R& r) { return getRecordFields(recordInfo(typeid(R)), &r); }
    static void set(R& m, const Value& v) { setRecordFields(recordInfo(typeid(R)), &m, v); }
};

// ---- the builder used by reflect tables ----

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        // References remember their field's name for the message of a MissingReference error.
        auto label = std::make_shared<const std::string>(name);
        info_.fields.push_back(FieldInfo{
            std::move(name), FieldTraits<M>::type(),
            [member, label](void* obj, const Value& v) {
                M& m = static_cast<T*>(obj)->*member;
                FieldTraits<M>::set(m, v);
                if constexpr (requires { m.setFieldName(""); }) m.setFieldName(label->c_str());
            },
            [member](const void* obj) { return FieldTraits<M>::get(static_cast<const T*>(obj)->*member); }});
        return *this;
    }

    // An enumeration stored by name in scene files ("Banner", "MediumRectangle"...) or by number.
    template <class E>
    TypeBuilder& field(std::string name, E T::*member, std::vector<std::string> names) {
        field(std::move(name), member);
        info_.fields.back().type.enumNames = std::move(names);
        return *this;
    }

    // Narrows the numbers the last field (or each number of it) accepts to what its meaning allows.
    TypeBuilder& range(double lowest, double highest) {
        FieldType& t = info_.fields.back().type;
        t.minimum = std::max(t.minimum, lowest);
        t.maximum = std::min(t.maximum, highest);
        return *this;
    }

    // A property computed by functions (transform position, rigid body kinematic switch...).
    template <class V, class Getter, class Setter>
    TypeBuilder& property(std::string name, Getter getter, Setter setter) {
        info_.fields.push_back(FieldInfo{
            std::move(name), FieldTraits<V>::type(),
            [setter](void* obj, const Value& v) {
                V value{};
                FieldTraits<V>::set(value, v);
                setter(*static_cast<T*>(obj), value);
            },
            [getter](const void* obj) { return FieldTraits<V>::get(getter(*static_cast<const T*>(obj))); }});
        return *this;
    }

    TypeBuilder& action(std::string name, void (T::*method)()) {
        info_.actions.push_back(
            ActionInfo{std::move(name), ActionInfo::Arg::None,
                       [method](void* obj, const Value&) { (static_cast<T*>(obj)->*method)(); }});
        return *this;
    }
    TypeBuilder& action(std::string name, void (T::*method)(int)) {
        info_.actions.push_back(
            ActionInfo{std::move(name), ActionInfo::Arg::Int, [method](void* obj, const Value& arg) {
                           (static_cast<T*>(obj)->*method)(static_cast<int>(arg.asNumber()));
                       }});
        return *this;
    }
    TypeBuilder& action(std::string name, void (T::*method)(std::string)) {
        info_.actions.push_back(ActionInfo{
            std::move(name), ActionInfo::Arg::String,
            [method](void* obj, const Value& arg) { (static_cast<T*>(obj)->*method)(arg.asString()); }});
        return *this;
    }
    TypeBuilder& action(std::string name, void (T::*method)(const std::string&)) {
        info_.actions.push_back(ActionInfo{
            std::move(name), ActionInfo::Arg::String,
            [method](void* obj, const Value& arg) { (static_cast<T*>(obj)->*method)(arg.asString()); }});
        return *this;
    }

    // A process-wide static of the class, readable and settable by the runner.
    template <class V>
    TypeBuilder& staticValue(std::string name, V* variable) {
        info_.statics.push_back(StaticInfo{std::move(name), FieldTraits<V>::type(),
                                           [variable](const Value& v) { FieldTraits<V>::set(*variable, v); },
                                           [variable]() { return FieldTraits<V>::get(*variable); }});
        return *this;
    }

    // The class's one reset function for its statics, run at every launch.
    TypeBuilder& resetStatics(std::function<void()> reset) {
        info_.resetStatics = std::move(reset);
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::add(std::string name) {
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    TypeInfo& info = slot(typeid(T), std::move(name));
    if constexpr (std::is_base_of_v<Object, T>) {
        info.category =
            std::is_base_of_v<Component, T> ? TypeInfo::Category::Component : TypeInfo::Category::Asset;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        }
        // Most objects asked about are of the very class: the cast is for subclasses.
        info.isInstance = [](const Object* o) {
            return o && (typeid(*o) == typeid(T) || dynamic_cast<const T*>(o) != nullptr);
        };
        info.instance = [](Object* o) -> void* {
            if (o && typeid(*o) == typeid(T)) return static_cast<void*>(static_cast<T*>(o));
            return static_cast<void*>(dynamic_cast<T*>(o));
        };
        info.base = defaultBase(typeid(T), std::is_base_of_v<Component, T>, T::kIsScript);
        info.isScript = T::kIsScript;
    } else {
        info.category = TypeInfo::Category::Record;
    }
    if constexpr (HasReflect<T>::value) {
        TypeBuilder<T> builder(info);
        T::reflect(builder);
    }
    return info;
}

}  // namespace engine
