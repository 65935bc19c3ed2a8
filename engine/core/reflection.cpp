/*
 * Finds registered classes and reads, writes or calls their members by name. TypeRegistry::slot
 * creates a class's TypeInfo and indexes it by name and C++ type, and TypeRegistry::add fills in
 * the rest. setField, getField and callAction search the base chain, turn the object into a
 * pointer to the declaring class, and run the stored function on that. A base is resolved while a
 * class is being added, so Component and Script must be registered before classes that inherit
 * their members.
 */
#include "engine/core/reflection.h"

#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/script.h"

namespace engine {

std::string FieldType::describe() const {
    switch (kind) {
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a text";
        case Kind::Vec2:
            return "a list of 2 numbers";
        case Kind::Vec3:
            return "a list of 3 numbers";
        case Kind::Color:
            return "a colour (a list of 3 or 4 numbers from 0 to 1)";
        case Kind::Enum: {
            std::string names;
            for (auto& n : enumNames)
                names += (names.empty() ? "" : ", ") + n;
            return names.empty() ? "an enumeration value" : "one of " + names;
        }
        case Kind::ObjectRef:
            return "an object path";
        case Kind::ComponentRef: {
            auto* info = refInfo();
            return "an object path (to an object with a " + (info ? info->name : std::string("component")) +
                   ")";
        }
        case Kind::AssetRef: {
            auto* info = refInfo();
            return "an asset name (" + (info ? info->name : std::string("asset")) + ")";
        }
        case Kind::Record: {
            auto* info = refInfo();
            return "a record (" + (info ? info->name : std::string("?")) + ")";
        }
        case Kind::Binding:
            return "a binding {target, script, action, arg}";
        case Kind::List:
            // Recurses into the element type, so a list of Vec2 reads "a list of a list of 2
            // numbers".
            return "a list of " + (element ? element->describe() : std::string("values"));
    }
    return "a value";
}

const TypeInfo* FieldType::refInfo() const {
    // Caching the pointer is sound because each TypeInfo has its own heap allocation, which stays
    // put when the registry's vector grows.
    if (!refInfo_) refInfo_ = types().find(refType);  // a class not registered yet is looked for again
    return refInfo_;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName, const TypeInfo** owner) const {
    // The search starts at the most derived class, so a field redeclared there hides a base field
    // of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const ActionInfo* TypeInfo::action(std::string_view actionName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& a : t->actions)
            if (a.name == actionName) {
                if (owner) *owner = t;
                return &a;
            }
    return nullptr;
}

// Unlike fields and actions, statics are looked up in this class alone, without walking the base
// chain.
const StaticInfo* TypeInfo::staticValue(std::string_view staticName) const {
    for (auto& s : statics)
        if (s.name == staticName) return &s;
    return nullptr;
}

bool TypeInfo::derivesFrom(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::setField(Object& obj, std::string_view fieldName, const Value& value) const {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = field(fieldName, &owner);
    if (!f) return false;
    // The setter casts its void pointer straight to the declaring class, so the address must first
    // be adjusted to that class; a base subobject need not start where the object does.
    f->set(owner->instance(&obj), value);
    return true;
}

bool TypeInfo::getField(const Object& obj, std::string_view fieldName, Value& out) const {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = field(fieldName, &owner);
    if (!f) return false;
    out = f->get(owner->instance(const_cast<Object*>(&obj)));
    return true;
}

bool TypeInfo::callAction(Object& obj, std::string_view actionName, const Value& arg) const {
    const TypeInfo* owner = nullptr;
    const ActionInfo* a = action(actionName, &owner);
    if (!a) return false;
    a->call(owner->instance(&obj), arg);
    return true;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::slot(std::type_index type, std::string name) {
    // Checked before anything is stored, so a throw leaves the registry unchanged.
    if (byName_.count(name)) throw std::logic_error("two classes registered as '" + name + "'");
    types_.push_back(std::make_unique<TypeInfo>());
    TypeInfo& info = *types_.back();
    info.name = std::move(name);
    info.cppType = type;
    // The name has been moved into info by now, so the key is taken from there.
    byName_[info.name] = &info;
    byType_[type] = &info;
    return info;
}

// Component and non-components get no base; a script gets Script if that is registered, otherwise
// it falls back to Component like Script itself.
const TypeInfo* TypeRegistry::defaultBase(std::type_index forType, bool isComponent, bool isScript) const {
    if (!isComponent) return nullptr;
    if (forType == typeid(Component)) return nullptr;
    if (isScript && forType != typeid(Script)) {
        if (auto* s = find(typeid(Script))) return s;
    }
    return find(typeid(Component));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::typeOf(const Object& obj) const {
    // Matches the exact dynamic type: an object of an unregistered subclass yields null, even if
    // its base is registered.
    return find(typeid(obj));
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_)
        out.push_back(t.get());
    return out;
}

void TypeRegistry::resetStatics() const {
    for (auto& t : types_)
        if (t->resetStatics) t->resetStatics();
}

Value vectorValue(const float* components, int count) {
    ValueList list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(static_cast<double>(components[i]));
    return Value(std::move(list));
}

void readVector(const Value& v, float* components, int count) {
    const auto& list = v.asList();
    // Missing components become 0, except a fourth, which becomes 1: {0.2, 0.4, 0.6} read as a
    // colour gets alpha 1. Surplus list entries are ignored.
    for (int i = 0; i < count; ++i)
        components[i] = i < static_cast<int>(list.size()) ? static_cast<float>(list[i].asNumber())
                                                          : (count == 4 && i == 3 ? 1.0f : 0.0f);
}

void setRecordFields(const TypeInfo& info, void* record, const Value& v) {
    // Names the record lacks are skipped, and fields absent from the value keep their current
    // contents. The record pointer needs no adjustment, since records are registered without a
    // base.
    for (auto& [name, value] : v.asRecord())
        if (auto* f = info.field(name)) f->set(record, value);
}

Value getRecordFields(const TypeInfo& info, const void* record) {
    ValueRecord out;
    for (auto& f : info.fields)
        out.emplace_back(f.name, f.get(record));
    return Value(std::move(out));
}

const TypeInfo& recordInfo(std::type_index type) {
    if (auto* info = types().find(type)) return *info;
    // Callers use the result as a reference at once, so an unregistered record type throws here
    // instead of returning null.
    throw std::logic_error("record type " + std::string(type.name()) + " is not registered");
}

}  // namespace engine
