#include "engine/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxReportedErrors = 25;

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Line and column of a byte offset, for parse errors.
std::string lineColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

json parseJson(const std::string& text, const std::string& source) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        throw ContentError(source + ": " + lineColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                           ": malformed JSON (" + what + ")");
    }
}

std::string jsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

struct Location {
    std::string file;
    std::string pointer;
    std::string describe() const { return file + ": " + (pointer.empty() ? "/" : pointer); }
    Location at(const std::string& key) const { return {file, pointer + "/" + key}; }
    Location at(std::size_t index) const { return {file, pointer + "/" + std::to_string(index)}; }
};

// A field value waiting for every object of the scene to exist.
struct PendingField {
    Object* target;
    const TypeInfo* owner;
    const FieldInfo* field;
    json value;
    Location where;
    SceneObject* base;  // prefab instance root for relative paths, or null for scene paths
};

class Builder {
public:
    Builder(Engine& engine, World& world) : engine_(engine), world_(world) {}

    void error(const Location& where, const std::string& reason) {
        errors_.push_back(where.describe() + ": " + reason);
    }
    bool failed() const { return !errors_.empty(); }
    std::string report() const {
        std::string out;
        for (std::size_t i = 0; i < errors_.size() && i < kMaxReportedErrors; ++i)
            out += (i ? "\n" : "") + errors_[i];
        if (errors_.size() > kMaxReportedErrors)
            out += "\n... and " + std::to_string(errors_.size() - kMaxReportedErrors) + " more";
        return out;
    }

    std::vector<std::unique_ptr<SceneObject>> buildRoots(const json& objects, const Location& where) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        if (!objects.is_array()) {
            error(where, "expected a list of objects, found " + jsonKind(objects));
            return roots;
        }
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (auto o = buildObject(objects[i], where.at(i), nullptr)) roots.push_back(std::move(o));
        return roots;
    }

    void setSceneRoots(std::vector<std::unique_ptr<SceneObject>>* roots) { sceneRoots_ = roots; }

    // Resolves and assigns every pending field now that all objects exist.
    void assignFields() {
        for (auto& p : pending_) {
            Value v;
            if (!convert(p.value, p.field->type, p.where, p.base, v)) continue;
            p.field->set(p.owner->instance(p.target), v);
        }
    }

    Value convertRender(const json& j, const FieldType& type, const Location& where) {
        Value v;
        convert(j, type, where, nullptr, v);
        return v;
    }

private:
    std::unique_ptr<SceneObject> buildObject(const json& j, const Location& where, SceneObject* base) {
        if (!j.is_object()) {
            error(where, "expected an object, found " + jsonKind(j));
            return nullptr;
        }
        static const std::set<std::string> known = {"name",     "tag",      "active",     "position",
                                                    "rotation", "scale",    "components", "children",
                                                    "prefab",   "overrides"};
        for (auto& [key, value] : j.items()) {
            (void)value;
            if (!known.count(key)) error(where.at(key), "unknown object key \"" + key + "\"");
        }

        std::unique_ptr<SceneObject> obj;
        SceneObject* childBase = base;
        if (j.contains("prefab")) {
            obj = instantiatePrefab(j["prefab"], where.at("prefab"));
            if (!obj) return nullptr;
            childBase = base;  // children and components written here use this file's paths
        } else {
            if (!j.contains("name") || !j["name"].is_string()) {
                error(where.at("name"), "every object needs a name (a text)");
                return nullptr;
            }
            obj = std::make_unique<SceneObject>(world_, j["name"].get<std::string>());
        }
        if (j.contains("name")) {
            if (j["name"].is_string())
                obj->setName(j["name"].get<std::string>());
            else
                error(where.at("name"), "expected a text, found " + jsonKind(j["name"]));
        }
        if (j.contains("tag")) {
            if (j["tag"].is_string())
                obj->setTag(j["tag"].get<std::string>());
            else
                error(where.at("tag"), "expected a text, found " + jsonKind(j["tag"]));
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean())
                obj->setActiveFlag(j["active"].get<bool>());
            else
                error(where.at("active"), "expected true or false, found " + jsonKind(j["active"]));
        }
        glm::vec3 v;
        if (j.contains("position") && readVec3(j["position"], where.at("position"), v))
            obj->transform().setLocalPosition(v);
        if (j.contains("rotation") && readVec3(j["rotation"], where.at("rotation"), v))
            obj->transform().setLocalEulerAngles(v);
        if (j.contains("scale") && readVec3(j["scale"], where.at("scale"), v))
            obj->transform().setLocalScale(v);

        if (j.contains("components")) addComponents(*obj, j["components"], where.at("components"), childBase);
        if (j.contains("children")) {
            const json& children = j["children"];
            if (!children.is_array()) {
                error(where.at("children"), "expected a list of objects, found " + jsonKind(children));
            } else {
                for (std::size_t i = 0; i < children.size(); ++i)
                    if (auto c = buildObject(children[i], where.at("children").at(i), childBase))
                        obj->addChild(std::move(c));
            }
        }
        if (j.contains("overrides")) applyOverrides(*obj, j["overrides"], where.at("overrides"), base);
        return obj;
    }

    std::unique_ptr<SceneObject> instantiatePrefab(const json& name, const Location& where) {
        if (!name.is_string()) {
            error(where, "expected a prefab name (a text), found " + jsonKind(name));
            return nullptr;
        }
        std::string prefab = name.get<std::string>();
        if (prefab.empty() || prefab.find('/') != std::string::npos ||
            prefab.find("..") != std::string::npos) {
            error(where, "\"" + prefab + "\" is not a prefab name");
            return nullptr;
        }
        if (std::count(prefabStack_.begin(), prefabStack_.end(), prefab)) {
            error(where, "prefab \"" + prefab + "\" contains itself");
            return nullptr;
        }
        std::filesystem::path file = engine_.config().contentDir / "prefabs" / (prefab + ".json");
        const json* content = nullptr;
        try {
            auto it = prefabCache_.find(prefab);
            if (it == prefabCache_.end()) {
                if (!std::filesystem::exists(file)) {
                    error(where, "no prefab named \"" + prefab + "\" (" + file.string() + ")");
                    return nullptr;
                }
                it = prefabCache_.emplace(prefab, parseJson(readFile(file), file.string())).first;
            }
            content = &it->second;
        } catch (const ContentError& e) {
            error(where, e.what());
            return nullptr;
        }
        prefabStack_.push_back(prefab);
        // Inside the prefab, paths are relative to its root: resolve them against the instance.
        auto obj = buildPrefabRoot(*content, Location{file.string(), ""});
        prefabStack_.pop_back();
        return obj;
    }

    std::unique_ptr<SceneObject> buildPrefabRoot(const json& j, const Location& where) {
        // The root is built first so that its own fields can resolve against it.
        std::size_t firstPending = pending_.size();
        auto obj = buildObject(j, where, nullptr);
        if (!obj) return nullptr;
        for (std::size_t i = firstPending; i < pending_.size(); ++i)
            if (!pending_[i].base) pending_[i].base = obj.get();
        return obj;
    }

    void addComponents(SceneObject& obj, const json& list, const Location& where, SceneObject* base) {
        if (!list.is_array()) {
            error(where, "expected a list of components, found " + jsonKind(list));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            Location at = where.at(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error(at, "a component needs a \"type\" (a text)");
                continue;
            }
            std::string typeName = c["type"].get<std::string>();
            const TypeInfo* info = types().find(typeName);
            if (!info || info->category != TypeInfo::Category::Component || !info->create) {
                error(at.at("type"), "unknown component type \"" + typeName + "\"");
                continue;
            }
            std::unique_ptr<Object> made = info->create();
            auto* component = static_cast<Component*>(made.release());
            std::unique_ptr<Component> owned(component);
            Component& attached = obj.attach(std::move(owned));
            setFields(attached, *info, c, at, base, {"type"});
        }
    }

    void setFields(Object& target, const TypeInfo& info, const json& fields, const Location& where,
                   SceneObject* base, const std::set<std::string>& skip) {
        for (auto& [key, value] : fields.items()) {
            if (skip.count(key)) continue;
            const TypeInfo* owner = nullptr;
            const FieldInfo* f = info.field(key, &owner);
            if (!f) {
                error(where.at(key), "unknown field \"" + key + "\" of " + info.name);
                continue;
            }
            pending_.push_back(PendingField{&target, owner, f, value, where.at(key), base});
        }
    }

    void applyOverrides(SceneObject& root, const json& list, const Location& where, SceneObject* base) {
        if (!list.is_array()) {
            error(where, "expected a list of overrides, found " + jsonKind(list));
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& o = list[i];
            Location at = where.at(i);
            if (!o.is_object() || !o.contains("type") || !o["type"].is_string()) {
                error(at, "an override needs a \"type\" (the component to change) and optionally a \"path\"");
                continue;
            }
            std::string path =
                o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
            SceneObject* obj = path.empty() || path == "." ? &root : root.findPath(path);
            if (!obj) {
                error(at.at("path"), "no object at \"" + path + "\" in this prefab instance");
                continue;
            }
            std::string typeName = o["type"].get<std::string>();
            const TypeInfo* info = types().find(typeName);
            Component* component = nullptr;
            if (info)
                for (auto& c : obj->components())
                    if (info->isInstance(c.get())) {
                        component = c.get();
                        break;
                    }
            if (!component) {
                error(at.at("type"), "object \"" + obj->name() + "\" has no " + typeName + " to override");
                continue;
            }
            setFields(*component, *types().typeOf(*component), o, at, base, {"type", "path"});
        }
    }

    bool readVec3(const json& j, const Location& where, glm::vec3& out) {
        Value v;
        if (!convert(j, FieldType{FieldType::Kind::Vec3}, where, nullptr, v)) return false;
        readVector(v, &out.x, 3);
        return true;
    }

    SceneObject* resolvePath(const std::string& path, SceneObject* base) {
        if (base) {
            if (path == "." || path.empty()) return base;
            std::string rel = path.rfind("./", 0) == 0 ? path.substr(2) : path;
            return base->findPath(rel);
        }
        if (!sceneRoots_) return nullptr;
        std::string first = path.substr(0, path.find('/'));
        std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
        for (auto& r : *sceneRoots_)
            if (r->name() == first) return rest.empty() ? r.get() : r->findPath(rest);
        return nullptr;
    }

    Component* findComponent(SceneObject& obj, const TypeInfo& type) {
        for (auto& c : obj.components())
            if (type.isInstance(c.get())) return c.get();
        return nullptr;
    }

    bool convert(const json& j, const FieldType& type, const Location& where, SceneObject* base, Value& out) {
        using K = FieldType::Kind;
        auto mismatch = [&] {
            error(where, "expected " + type.describe() + ", found " + jsonKind(j));
            return false;
        };
        switch (type.kind) {
            case K::Bool:
                if (!j.is_boolean()) return mismatch();
                out = Value(j.get<bool>());
                return true;
            case K::Int:
                if (j.is_number_integer()) {
                    out = Value(static_cast<double>(j.get<long long>()));
                    return true;
                }
                if (j.is_number_float() &&
                    j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
                    out = Value(j.get<double>());
                    return true;
                }
                return mismatch();
            case K::Float:
                if (!j.is_number()) return mismatch();
                out = Value(j.get<double>());
                return true;
            case K::String:
                if (!j.is_string()) return mismatch();
                out = Value(j.get<std::string>());
                return true;
            case K::Vec2:
            case K::Vec3:
            case K::Color: {
                std::size_t n = type.kind == K::Vec2 ? 2 : 3;
                bool ok = j.is_array() && (j.size() == n || (type.kind == K::Color && j.size() == 4));
                if (ok)
                    for (auto& e : j)
                        ok = ok && e.is_number();
                if (!ok) return mismatch();
                ValueList list;
                for (auto& e : j)
                    list.emplace_back(e.get<double>());
                if (type.kind == K::Color && list.size() == 3) list.emplace_back(1.0);
                out = Value(std::move(list));
                return true;
            }
            case K::Enum:
                if (j.is_number_integer()) {
                    long long n = j.get<long long>();
                    if (!type.enumNames.empty() &&
                        (n < 0 || n >= static_cast<long long>(type.enumNames.size()))) {
                        error(where, "enumeration value " + std::to_string(n) +
                                         " is out of range; expected " + type.describe());
                        return false;
                    }
                    out = Value(static_cast<double>(n));
                    return true;
                }
                if (j.is_string()) {
                    for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                        if (type.enumNames[i] == j.get<std::string>()) {
                            out = Value(static_cast<double>(i));
                            return true;
                        }
                    error(where, "\"" + j.get<std::string>() + "\" is not " + type.describe());
                    return false;
                }
                return mismatch();
            case K::ObjectRef: {
                if (j.is_null()) {
                    out = Value();
                    return true;
                }
                if (!j.is_string()) return mismatch();
                SceneObject* obj = resolvePath(j.get<std::string>(), base);
                if (!obj) {
                    error(where, "no object at \"" + j.get<std::string>() + "\"");
                    return false;
                }
                out = Value::reference(obj->handle());
                return true;
            }
            case K::ComponentRef: {
                if (j.is_null()) {
                    out = Value();
                    return true;
                }
                const TypeInfo* wanted = type.refInfo();
                std::string path;
                if (j.is_string()) {
                    path = j.get<std::string>();
                } else if (j.is_object() && j.contains("object") && j["object"].is_string()) {
                    path = j["object"].get<std::string>();
                    if (j.contains("component")) {
                        const TypeInfo* named = j["component"].is_string()
                                                    ? types().find(j["component"].get<std::string>())
                                                    : nullptr;
                        if (!named || !wanted || !named->derivesFrom(*wanted)) {
                            error(where,
                                  "component " + j["component"].dump() + " does not fit " + type.describe());
                            return false;
                        }
                        wanted = named;
                    }
                } else {
                    return mismatch();
                }
                SceneObject* obj = resolvePath(path, base);
                if (!obj) {
                    error(where, "no object at \"" + path + "\"");
                    return false;
                }
                Component* c = wanted ? findComponent(*obj, *wanted) : nullptr;
                if (!c) {
                    error(where, "object \"" + path + "\" has no " +
                                     (wanted ? wanted->name : std::string("component")));
                    return false;
                }
                out = Value::reference(c->handle());
                return true;
            }
            case K::AssetRef: {
                if (j.is_null()) {
                    out = Value();
                    return true;
                }
                if (!j.is_string()) return mismatch();
                Asset* asset = engine_.assets().find(j.get<std::string>());
                if (!asset) {
                    error(where, "no asset named \"" + j.get<std::string>() + "\"");
                    return false;
                }
                const TypeInfo* wanted = type.refInfo();
                if (wanted && !wanted->isInstance(asset)) {
                    const TypeInfo* actual = types().typeOf(*asset);
                    error(where, "asset \"" + j.get<std::string>() + "\" is " +
                                     (actual ? "a " + actual->name : std::string("another kind")) +
                                     ", not a " + wanted->name);
                    return false;
                }
                out = Value::reference(asset->handle());
                return true;
            }
            case K::Record: {
                if (!j.is_object()) return mismatch();
                const TypeInfo* info = type.refInfo();
                if (!info) return mismatch();
                ValueRecord record;
                bool ok = true;
                for (auto& [key, value] : j.items()) {
                    const FieldInfo* f = info->field(key);
                    if (!f) {
                        error(where.at(key), "unknown field \"" + key + "\" of " + info->name);
                        ok = false;
                        continue;
                    }
                    Value v;
                    if (!convert(value, f->type, where.at(key), base, v)) {
                        ok = false;
                        continue;
                    }
                    record.emplace_back(key, std::move(v));
                }
                if (!ok) return false;
                out = Value(std::move(record));
                return true;
            }
            case K::Binding:
                return convertBinding(j, where, base, out);
            case K::List: {
                if (!j.is_array()) return mismatch();
                ValueList list;
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    Value v;
                    if (convert(j[i], *type.element, where.at(i), base, v))
                        list.push_back(std::move(v));
                    else
                        ok = false;
                }
                if (!ok) return false;
                out = Value(std::move(list));
                return true;
            }
        }
        return mismatch();
    }

    bool convertBinding(const json& j, const Location& where, SceneObject* base, Value& out) {
        if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("script") ||
            !j["script"].is_string() || !j.contains("action") || !j["action"].is_string()) {
            error(where,
                  "a binding needs \"target\" (object path), \"script\" (class) and \"action\" (name)");
            return false;
        }
        for (auto& [key, value] : j.items()) {
            (void)value;
            if (key != "target" && key != "script" && key != "action" && key != "arg")
                error(where.at(key), "unknown binding key \"" + key + "\"");
        }
        std::string path = j["target"].get<std::string>();
        std::string script = j["script"].get<std::string>();
        std::string action = j["action"].get<std::string>();
        SceneObject* obj = resolvePath(path, base);
        if (!obj) {
            error(where.at("target"), "no object at \"" + path + "\"");
            return false;
        }
        const TypeInfo* info = types().find(script);
        if (!info || info->category != TypeInfo::Category::Component) {
            error(where.at("script"), "unknown script class \"" + script + "\"");
            return false;
        }
        Component* c = findComponent(*obj, *info);
        if (!c) {
            error(where.at("target"), "object \"" + path + "\" has no " + script);
            return false;
        }
        const ActionInfo* a = info->action(action);
        if (!a) {
            error(where.at("action"), script + " has no action \"" + action + "\"");
            return false;
        }
        Value arg;
        if (j.contains("arg")) {
            const json& given = j["arg"];
            if (a->arg == ActionInfo::Arg::None) {
                error(where.at("arg"), script + "." + action + " takes no argument");
                return false;
            }
            if (a->arg == ActionInfo::Arg::Int && !given.is_number_integer()) {
                error(where.at("arg"), script + "." + action + " takes an integer, found " + jsonKind(given));
                return false;
            }
            if (a->arg == ActionInfo::Arg::String && !given.is_string()) {
                error(where.at("arg"), script + "." + action + " takes a text, found " + jsonKind(given));
                return false;
            }
            arg = given.is_string() ? Value(given.get<std::string>())
                                    : Value(static_cast<double>(given.get<long long>()));
        } else if (a->arg == ActionInfo::Arg::Int) {
            error(where, script + "." + action + " needs an integer \"arg\"");
            return false;
        }
        out = Value(ValueRecord{{"target", Value::reference(c->handle())},
                                {"script", Value(script)},
                                {"action", Value(action)},
                                {"arg", arg}});
        return true;
    }

    Engine& engine_;
    World& world_;
    std::vector<std::string> errors_;
    std::vector<PendingField> pending_;
    std::vector<std::unique_ptr<SceneObject>>* sceneRoots_ = nullptr;
    std::map<std::string, json> prefabCache_;
    std::vector<std::string> prefabStack_;
};

}  // namespace

BuiltScene SceneLoader::loadFile(const std::filesystem::path& file, const std::string& sceneName) {
    if (!std::filesystem::exists(file)) throw ContentError(file.string() + ": no such scene file");
    return loadText(readFile(file), file.string(), sceneName);
}

BuiltScene SceneLoader::loadText(const std::string& text, const std::string& sourceName,
                                 const std::string& sceneName) {
    json doc = parseJson(text, sourceName);
    Location root{sourceName, ""};
    if (!doc.is_object())
        throw ContentError(root.describe() + ": a scene file is an object with \"objects\"");

    Builder builder(engine_, engine_.world());
    for (auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "objects" && key != "render")
            builder.error(root.at(key), "unknown scene key \"" + key + "\"");
    }
    BuiltScene scene;
    scene.name = sceneName;
    if (!doc.contains("objects"))
        builder.error(root.at("objects"), "a scene needs a list of \"objects\"");
    else
        scene.roots = builder.buildRoots(doc["objects"], root.at("objects"));
    builder.setSceneRoots(&scene.roots);
    builder.assignFields();

    if (doc.contains("render")) {
        const json& r = doc["render"];
        Location at = root.at("render");
        if (!r.is_object()) {
            builder.error(at, "expected an object with \"sky\" and \"ambient\"");
        } else {
            for (auto& [key, value] : r.items()) {
                if (key == "sky") {
                    FieldType t{FieldType::Kind::AssetRef};
                    t.refType = typeid(Material);
                    Value v = builder.convertRender(value, t, at.at("sky"));
                    scene.render.sky.setRawHandle(v.isReference() ? v.asReference() : nullptr);
                } else if (key == "ambient") {
                    Value v =
                        builder.convertRender(value, FieldType{FieldType::Kind::Float}, at.at("ambient"));
                    if (v.isNumber()) scene.render.ambient = static_cast<float>(v.asNumber());
                } else if (key == "fog") {
                    Value v = builder.convertRender(value, FieldType{FieldType::Kind::Color}, at.at("fog"));
                    if (v.isList()) readVector(v, &scene.render.fogColor.x, 4);
                } else {
                    builder.error(at.at(key), "unknown render key \"" + key + "\"");
                }
            }
        }
    }
    if (builder.failed()) throw ContentError(builder.report());
    return scene;
}

void loadAssets(Engine& engine, const std::filesystem::path& where) {
    // One file, or every *.json file of a folder (each subsystem keeps its own list there).
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(where)) {
        for (auto& entry : std::filesystem::directory_iterator(where))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::exists(where)) {
        files.push_back(where);
    } else {
        throw ContentError(where.string() + ": no asset list");
    }
    std::vector<std::pair<json, std::string>> docs;
    for (auto& file : files)
        docs.emplace_back(parseJson(readFile(file), file.string()), file.string());

    std::vector<std::string> errors;
    auto fail = [&](const Location& at, const std::string& reason) {
        errors.push_back(at.describe() + ": " + reason);
    };

    // Two steps: make every asset with its name, then assign fields (which may name other assets).
    AssetLibrary staged;
    std::vector<std::pair<Asset*, std::pair<const json*, Location>>> made;
    for (auto& [doc, source] : docs) {
        Location root{source, ""};
        if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array()) {
            fail(root, "an asset list is an object with a list \"assets\"");
            continue;
        }
        const json& list = doc["assets"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            Location at = root.at("assets").at(i);
            const json& a = list[i];
            if (!a.is_object() || !a.contains("type") || !a["type"].is_string() || !a.contains("name") ||
                !a["name"].is_string()) {
                fail(at, "an asset needs a \"type\" and a \"name\" (texts)");
                continue;
            }
            std::string typeName = a["type"].get<std::string>();
            const TypeInfo* info = types().find(typeName);
            if (!info || info->category != TypeInfo::Category::Asset || !info->create) {
                fail(at.at("type"), "unknown asset type \"" + typeName + "\"");
                continue;
            }
            std::string name = a["name"].get<std::string>();
            if (staged.find(name)) {
                fail(at.at("name"), "a second asset named \"" + name + "\"");
                continue;
            }
            std::unique_ptr<Asset> asset(static_cast<Asset*>(info->create().release()));
            asset->setName(name);
            made.push_back({&staged.add(std::move(asset)), {&a, at}});
        }
    }
    // Field values resolve asset names against the staged list.
    std::swap(staged, engine.assets());
    {
        Builder builder(engine, engine.world());
        for (auto& [asset, src] : made) {
            const TypeInfo& info = *types().typeOf(*asset);
            for (auto& [key, value] : src.first->items()) {
                if (key == "type" || key == "name") continue;
                const TypeInfo* owner = nullptr;
                const FieldInfo* f = info.field(key, &owner);
                if (!f) {
                    fail(src.second.at(key), "unknown field \"" + key + "\" of " + info.name);
                    continue;
                }
                Value v = builder.convertRender(value, f->type, src.second.at(key));
                f->set(owner->instance(asset), v);
            }
        }
        if (builder.failed()) errors.push_back(builder.report());
    }
    if (!errors.empty()) {
        std::swap(staged, engine.assets());
        std::string out;
        for (auto& e : errors)
            out += (out.empty() ? "" : "\n") + e;
        throw ContentError(out);
    }
}

std::vector<std::string> readBuildList(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "build.json";
    if (!std::filesystem::exists(file)) return {};
    json doc = parseJson(readFile(file), file.string());
    std::vector<std::string> names;
    bool ok = doc.is_array() && !doc.empty();
    if (ok)
        for (auto& n : doc) {
            if (!n.is_string() || n.get<std::string>().empty())
                ok = false;
            else
                names.push_back(n.get<std::string>());
        }
    if (!ok)
        throw ContentError(file.string() +
                           ": the build list is a list of scene names, the first scene first");
    return names;
}

}  // namespace engine
