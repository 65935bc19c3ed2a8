/*
 * Builds scenes and asset libraries from JSON content files. Loading goes in two passes: objects,
 * components or assets are created first, then their field values are converted, because a value
 * may name something that appears later in the text. Locations and queued fields point straight
 * into the parsed documents, so those documents must outlive the Builder that uses them. Most
 * content errors are collected and thrown together as one ContentError, while text that does not
 * parse stops its file at once. A failed load hands back no scene, and a failed asset load puts
 * the engine's earlier library back.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/json_document.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// With 30 errors the report spells out 25 and ends with "... and 5 more".
constexpr std::size_t kMaxReportedErrors = 25;
// How deep a content file may nest lists and objects. The shipped content nests at most 16 levels; the
// building of a scene walks its objects recursively, so the limit keeps the walk far from the end of the
// stack whatever a file holds (the reader stops at it, before a deeper document exists).
constexpr int kMaxNesting = 128;
// How deep objects may sit below each other in a built scene, prefabs included (a prefab in a prefab in
// a prefab adds up across files).
constexpr int kMaxObjectDepth = 48;

std::string readFile(const std::filesystem::path& file) {
    // Binary mode turns off newline translation, so the byte offsets of the parser match the bytes
    // on disk.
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

[[noreturn]] void failAt(const std::string& text, const std::string& source, std::size_t byte,
                         const std::string& reason) {
    // Does not return, which lets the catch branches of parseJson end here without a value.
    throw ContentError(source + ": " + lineColumn(text, byte) + ": " + reason);
}

// A pass over the text for what the JSON reader would not report well: nesting deep enough to exhaust
// the stack of whatever walks the document, and numbers too large for a double (the reader stops on those
// with a message that names neither the file nor the place). Reported in the order of the text, ahead of
// anything the reader finds.
void checkContentText(const std::string& text, const std::string& source) {
    int depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char ch = text[i];
        if (ch == '"') {
            // Text inside quotes is skipped, so a bracket or digit in a string counts for nothing.
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. An unclosed string runs to the end of the text, and its error is left to the
            // reader.
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (ch == '[' || ch == '{') {
            // Level 128 is still accepted and the opening of level 129 is reported. Brackets are
            // counted without being matched; a mismatch is a syntax error for the reader to name.
            if (++depth > kMaxNesting)
                failAt(text, source, i,
                       "lists and objects nest more than " + std::to_string(kMaxNesting) +
                           " levels deep (the most a content file may nest)");
        } else if (ch == ']' || ch == '}') {
            --depth;
        } else if (ch == '-' || (ch >= '0' && ch <= '9')) {
            std::size_t start = i;
            bool exponent = false;
            // Takes in every character a number may contain without checking their order. It stops
            // with i on the last one, so the outer loop goes on right behind the number.
            while (i + 1 < n &&
                   (std::isdigit(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '.' ||
                    text[i + 1] == 'e' || text[i + 1] == 'E' || text[i + 1] == '+' || text[i + 1] == '-')) {
                exponent = exponent || text[i + 1] == 'e' || text[i + 1] == 'E';
                ++i;
            }
            // Only an exponent or a very long number can leave the range of a double.
            if (exponent || i - start > 300) {
                // strtod gives infinity for a value beyond the range, so "1e400" is reported.
                // "1e-400" shrinks towards zero, stays finite and passes. Without an exponent, a 1
                // followed by 309 zeros is too large while one with 308 zeros still fits.
                std::string number = text.substr(start, i + 1 - start);
                if (!std::isfinite(std::strtod(number.c_str(), nullptr)))
                    failAt(text, source, start, "the number " + number + " is too large to be held");
            }
        }
    }
}

// The reader goes first and stops at the nesting limit; only a text it cannot take is looked through
// again, so a good file is read once and a bad one reports what it did before.
JsonDocument parseJson(const std::string& text, const std::string& source) {
    try {
        return JsonDocument::parse(text, kMaxNesting);
    } catch (const JsonDocument::TooDeep&) {
        // The second pass normally throws from here with a line and column. The throw below it
        // covers the case where that pass returns, and can then name only the file.
        checkContentText(text, source);
        throw ContentError(source + ": lists and objects nest more than " + std::to_string(kMaxNesting) +
                           " levels deep (the most a content file may nest)");
    } catch (const nlohmann::json::parse_error& e) {
        checkContentText(text, source);
        std::string what = e.what();
        // The library puts its own bracketed identifier in front of the message; the text is kept
        // from "parse error" on.
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        // The library counts bytes from 1 and lineColumn takes an offset from 0, so byte 5 becomes
        // offset 4. A byte of 0 stays 0 instead of wrapping round to a huge unsigned value.
        failAt(text, source, e.byte == 0 ? 0 : e.byte - 1, "malformed JSON (" + what + ")");
    } catch (const nlohmann::json::exception& e) {
        // Other library errors, such as a number out of range, carry no byte position. The pass
        // over the text is tried first because it can name the place.
        checkContentText(text, source);
        throw ContentError(source + ": malformed JSON (" + e.what() + ")");
    }
}

std::string jsonKind(const JsonValue& j) {
    // The article is part of each result, so that messages read "expected a text, found a list".
    // Signed and unsigned integers are one kind to whoever writes the content.
    switch (j.type()) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Boolean:
            return "a boolean";
        case JsonValue::Type::Integer:
        case JsonValue::Type::Unsigned:
            return "an integer";
        case JsonValue::Type::Float:
            return "a number";
        case JsonValue::Type::String:
            return "a text";
        case JsonValue::Type::Array:
            return "a list";
        case JsonValue::Type::Object:
            return "an object";
    }
    return "a value";
}

// A parsed content file.
struct Source {
    std::string file;
    // Owns the values that Location and PendingField point into, so it must stay alive until the
    // fields are assigned and the report is written.
    JsonDocument doc;
};

// Finds `target` in the document and writes its JSON pointer ("/objects/3/components/0/speed").
bool pointerTo(const JsonValue& at, const JsonValue* target, std::string& out) {
    // Compares addresses, not contents, so two equal values in one document are told apart. The
    // search goes depth first: each step appends its key or index to out, and a branch without the
    // target is cut back to the old length. It may visit the whole document, which is acceptable
    // since it runs just when an error is described.
    if (&at == target) return true;
    std::size_t length = out.size();
    if (at.isObject()) {
        for (const JsonMember& m : at.members()) {
            out += "/";
            out += m.key;
            if (pointerTo(m.value, target, out)) return true;
            out.resize(length);
        }
    } else if (at.isArray()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            out += "/" + std::to_string(i);
            if (pointerTo(at[i], target, out)) return true;
            out.resize(length);
        }
    }
    return false;
}

// A place in a content file: a value of its document, or a key missing from one. Loading a good file
// never spells a location out; the text is made only for an error that is reported.
std::string numberText(double n) {
    char text[32];
    // Ten significant digits show 0.1 as "0.1" and still print the largest 32-bit integer,
    // 2147483647, in full.
    std::snprintf(text, sizeof text, "%.10g", n);
    return text;
}

struct Location {
    const Source* source = nullptr;
    const JsonValue* node = nullptr;
    std::string missing;  // a key the value lacks

    static Location root(const Source& s) { return {&s, &s.doc.root(), {}}; }
    // For the fourth object of scene.json lacking a name, this gives "scene.json:
    // /objects/3/name": the pointer is found by searching for the node, then the missing key is
    // added. The document itself is shown as "/".
    std::string describe() const {
        std::string pointer;
        if (source && node) pointerTo(source->doc.root(), node, pointer);
        if (!missing.empty()) pointer += "/" + missing;
        return (source ? source->file : std::string("?")) + ": " + (pointer.empty() ? "/" : pointer);
    }
    Location of(const JsonValue& child) const { return {source, &child, {}}; }
    // Moves to the child if the key exists. Otherwise the node stays where it is and the key is
    // remembered, so at("a").at("b") on a value without "a" keeps "a/b" as the missing part. Once
    // something is missing, no further lookup is tried.
    Location at(std::string_view key) const {
        if (node && missing.empty())
            if (const JsonValue* found = node->find(key)) return of(*found);
        return {source, node, missing.empty() ? std::string(key) : missing + "/" + std::string(key)};
    }
    Location at(std::size_t index) const {
        // An index outside the list, or into something that is no list, is kept as a missing step
        // in the same way as a key.
        if (node && missing.empty() && node->isArray() && index < node->size()) return of((*node)[index]);
        return at(std::to_string(index));
    }
};

// A field value waiting for every object of the scene to exist.
struct PendingField {
    Object* target;
    // The type that declares the field, which can differ from the type of the target. Its
    // instance() turns the target into the address that the field's setter works on.
    const TypeInfo* owner;
    const FieldInfo* field;
    const JsonValue* value;  // in its document, which lives until the fields are assigned
    Location where;
    SceneObject* base;  // prefab instance root for relative paths, or null for scene paths
};

// Objects by name, the first of each name kept, in one array probed from the name's hash: resolving a
// scene's thousands of references reads a slot and the object it names for each (a map of nodes adds a
// bucket and a node to every lookup, each a cache miss in a large scene).
class NameIndex {
public:
    void build(const std::vector<std::unique_ptr<SceneObject>>& objects) {
        // The capacity is a power of two, so that a mask can replace a division, and at least
        // twice the number of objects. For 100 objects it doubles from 16 to 256. The empty slots
        // this leaves are what ends a probe for an unknown name.
        std::size_t capacity = 16;
        while (capacity < objects.size() * 2)
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        for (auto& o : objects) {
            std::size_t hash = hashOf(o->name());
            Slot& slot = probe(o->name(), hash);
            // A filled slot means an earlier object already has this name. It is left alone, so
            // duplicates resolve to the first one, as in a scan of the list.
            if (!slot.object) slot = Slot{hash, o.get()};
        }
    }
    // An unknown name ends at an empty slot, whose object is null, so null is the answer. build
    // must have run first, since probe needs at least one slot.
    SceneObject* find(std::string_view name) { return probe(name, hashOf(name)).object; }

private:
    struct Slot {
        std::size_t hash = 0;
        SceneObject* object = nullptr;
    };
    static std::size_t hashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }
    // The slot holding the name, or the empty one where it would go (at most half the slots are used).
    Slot& probe(std::string_view name, std::size_t hash) {
        // With 256 slots the mask is 255, so a hash of 300 starts at slot 44 and walks on,
        // wrapping from 255 to 0. The stored hash is compared before the name, which spares most
        // string comparisons on a collision.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.object || (s.hash == hash && s.object->name() == name)) return s;
        }
    }
    std::vector<Slot> slots_;
};

// Collects objects, queued fields and errors for one load. For a scene the order is buildRoots,
// setSceneRoots, assignFields, then failed and report. Nothing is assigned before assignFields,
// and paths from the scene's roots cannot resolve until the roots are set. Asset loading uses
// convertRender and the error report, without any roots.
class Builder {
public:
    Builder(Engine& engine, World& world) : engine_(engine), world_(world) {}

    // Records the error and lets the caller go on, so that one load can report many mistakes. The
    // load fails later, when failed() is asked.
    void error(const Location& where, std::string reason) { errors_.emplace_back(where, std::move(reason)); }
    bool failed() const { return !errors_.empty(); }
    // Only the errors shown are spelled out (their documents are still alive when this is called).
    std::string report() const {
        std::string out;
        for (std::size_t i = 0; i < errors_.size() && i < kMaxReportedErrors; ++i)
            out += (i ? "\n" : "") + errors_[i].first.describe() + ": " + errors_[i].second;
        if (errors_.size() > kMaxReportedErrors)
            out += "\n... and " + std::to_string(errors_.size() - kMaxReportedErrors) + " more";
        return out;
    }

    std::vector<std::unique_ptr<SceneObject>> buildRoots(const JsonValue& objects, const Location& where) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        if (!objects.isArray()) {
            error(where, "expected a list of objects, found " + jsonKind(objects));
            return roots;
        }
        roots.reserve(objects.size());
        // An object that could not be built is left out after its error was recorded, so positions
        // in roots may differ from those in the file. Locations use the file's index.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (auto o = buildObject(objects[i], where.at(i), nullptr)) roots.push_back(std::move(o));
        return roots;
    }

    // Keeps the pointer and does not copy the list, so the vector must stay in place while fields
    // are assigned. Until this is called, a path without a base resolves to null.
    void setSceneRoots(std::vector<std::unique_ptr<SceneObject>>* roots) { sceneRoots_ = roots; }

    // Resolves and assigns every pending field now that all objects exist.
    void assignFields() {
        // Runs in the order of queuing, so when two entries set the same field the later one wins;
        // overrides depend on that. A value that does not convert has its error recorded and
        // leaves the field as it was.
        for (auto& p : pending_) {
            Value v;
            if (!convert(*p.value, p.field->type, p.where, p.base, v)) continue;
            p.field->set(p.owner->instance(p.target), v);
        }
    }

    Value convertRender(const JsonValue& j, const FieldType& type, const Location& where) {
        Value v;
        // The result is not checked here: on failure the error is recorded and v stays empty.
        // Callers test the kind of the returned value where an empty one matters. The null base
        // means that object paths would start at the scene's roots.
        convert(j, type, where, nullptr, v);
        return v;
    }

private:
    // The keys an object may have, each found once.
    struct ObjectKeys {
        const JsonValue *name = nullptr, *tag = nullptr, *active = nullptr, *position = nullptr,
                        *rotation = nullptr, *scale = nullptr, *components = nullptr, *children = nullptr,
                        *prefab = nullptr, *overrides = nullptr;
        const JsonValue** slot(std::string_view key) {
            // The names and the slots below are matched by position, so a new key has to go into
            // both lists at the same place. A null result makes the caller report an unknown key.
            static constexpr std::string_view names[] = {"name",     "tag",      "active",     "position",
                                                         "rotation", "scale",    "components", "children",
                                                         "prefab",   "overrides"};
            const JsonValue** slots[] = {&name,  &tag,        &active,   &position, &rotation,
                                         &scale, &components, &children, &prefab,   &overrides};
            for (std::size_t i = 0; i < std::size(names); ++i)
                if (names[i] == key) return slots[i];
            return nullptr;
        }
    };

    std::unique_ptr<SceneObject> buildObject(const JsonValue& j, const Location& where, SceneObject* base) {
        // A root is built at depth 0, so 48 levels fit and an object on the 49th is refused. The
        // counter lives in the Builder and runs on through nested prefabs, whose files would each
        // look shallow on their own.
        if (depth_ >= kMaxObjectDepth) {
            error(where, "objects nest more than " + std::to_string(kMaxObjectDepth) +
                             " levels deep (prefabs included), the most a scene may nest");
            return nullptr;
        }
        ++depth_;
        auto obj = buildObjectAt(j, where, base);
        --depth_;
        return obj;
    }

    // Builds one object with everything below it. A prefab supplies the starting tree and the
    // other keys then change or extend it. Each null return comes before this object's components
    // and children are handled, so pending_ never holds a field of an object that was dropped.
    // Other errors keep the object and go on, to find further mistakes.
    std::unique_ptr<SceneObject> buildObjectAt(const JsonValue& j, const Location& where, SceneObject* base) {
        if (!j.isObject()) {
            error(where, "expected an object, found " + jsonKind(j));
            return nullptr;
        }
        ObjectKeys keys;
        for (const JsonMember& m : j.members()) {
            if (const JsonValue** slot = keys.slot(m.key))
                *slot = &m.value;
            else
                error(where.of(m.value), "unknown object key \"" + std::string(m.key) + "\"");
        }

        std::unique_ptr<SceneObject> obj;
        SceneObject* childBase = base;
        if (keys.prefab) {
            obj = instantiatePrefab(*keys.prefab, where.of(*keys.prefab));
            if (!obj) return nullptr;
            childBase = base;  // children and components written here use this file's paths
            // The name is optional for a prefab instance, which otherwise keeps the name of the
            // prefab's root. An object without a prefab must bring its own.
            if (keys.name) {
                if (keys.name->isString())
                    obj->setName(std::string(keys.name->text()));
                else
                    error(where.of(*keys.name), "expected a text, found " + jsonKind(*keys.name));
            }
        } else {
            if (!keys.name || !keys.name->isString()) {
                error(where.at("name"), "every object needs a name (a text)");
                return nullptr;
            }
            obj = std::make_unique<SceneObject>(world_, std::string(keys.name->text()));
        }
        if (keys.tag) {
            if (keys.tag->isString())
                obj->setTag(std::string(keys.tag->text()));
            else
                error(where.of(*keys.tag), "expected a text, found " + jsonKind(*keys.tag));
        }
        if (keys.active) {
            if (keys.active->isBoolean())
                obj->setActiveFlag(keys.active->boolean());
            else
                error(where.of(*keys.active), "expected true or false, found " + jsonKind(*keys.active));
        }
        // One variable serves all three keys, as it is used just when readVec3 succeeded. An
        // absent or faulty key leaves the transform as it was, which for a prefab instance means
        // the prefab's values.
        glm::vec3 v;
        if (keys.position && readVec3(*keys.position, where.of(*keys.position), v))
            obj->transform().setLocalPosition(v);
        if (keys.rotation && readVec3(*keys.rotation, where.of(*keys.rotation), v))
            obj->transform().setLocalEulerAngles(v);
        if (keys.scale && readVec3(*keys.scale, where.of(*keys.scale), v)) obj->transform().setLocalScale(v);

        // These come on top of the components the prefab already attached; they do not replace
        // them.
        if (keys.components) addComponents(*obj, *keys.components, where.of(*keys.components), childBase);
        if (keys.children) {
            const JsonValue& children = *keys.children;
            Location at = where.of(children);
            if (!children.isArray()) {
                error(at, "expected a list of objects, found " + jsonKind(children));
            } else {
                for (std::size_t i = 0; i < children.size(); ++i)
                    if (auto c = buildObject(children[i], at.at(i), childBase)) obj->addChild(std::move(c));
            }
        }
        // Comes last so that an override can also reach components and children added just above.
        // Its values are queued behind the prefab's own values for the same fields, and therefore
        // win when the queue is worked through.
        if (keys.overrides) applyOverrides(*obj, *keys.overrides, where.of(*keys.overrides), base);
        return obj;
    }

    std::unique_ptr<SceneObject> instantiatePrefab(const JsonValue& name, const Location& where) {
        if (!name.isString()) {
            error(where, "expected a prefab name (a text), found " + jsonKind(name));
            return nullptr;
        }
        std::string prefab(name.text());
        // The name becomes a file name in the prefabs folder, so it may not be empty or hold a
        // path: "ui/button" and "a..b" are both refused.
        if (prefab.empty() || prefab.find('/') != std::string::npos ||
            prefab.find("..") != std::string::npos) {
            error(where, "\"" + prefab + "\" is not a prefab name");
            return nullptr;
        }
        // The stack lists the prefabs being built at this moment. If A holds B and B holds A, the
        // second A is found on it, where the recursion would otherwise go on to the depth limit.
        // Using the same prefab twice side by side is fine, because each is popped when done.
        if (std::count(prefabStack_.begin(), prefabStack_.end(), prefab)) {
            error(where, "prefab \"" + prefab + "\" contains itself");
            return nullptr;
        }
        const Source* content = nullptr;
        // Each prefab file is parsed once per Builder and instantiated from the same document
        // afterwards. A file that failed to parse is not stored, so every use of it reports its
        // own error.
        auto it = prefabCache_.find(prefab);
        if (it == prefabCache_.end()) {
            std::filesystem::path file = engine_.config().contentDir / "prefabs" / (prefab + ".json");
            try {
                if (!std::filesystem::exists(file)) {
                    error(where, "no prefab named \"" + prefab + "\" (" + file.string() + ")");
                    return nullptr;
                }
                it = prefabCache_
                         .emplace(prefab, Source{file.string(), parseJson(readFile(file), file.string())})
                         .first;
            } catch (const ContentError& e) {
                // A broken prefab file becomes an error at the place that names it. The message
                // inside still gives the file and position of the actual mistake.
                error(where, e.what());
                return nullptr;
            }
        }
        content = &it->second;
        prefabStack_.push_back(prefab);
        // Inside the prefab, paths are relative to its root: resolve them against the instance.
        auto obj = buildPrefabRoot(content->doc.root(), Location::root(*content));
        prefabStack_.pop_back();
        return obj;
    }

    std::unique_ptr<SceneObject> buildPrefabRoot(const JsonValue& j, const Location& where) {
        // The root is built first so that its own fields can resolve against it.
        std::size_t firstPending = pending_.size();
        auto obj = buildObject(j, where, nullptr);
        if (!obj) return nullptr;
        // Fields queued by this prefab without a base now get its root. A nested prefab has
        // already done this for its own fields, and those are skipped. If the prefab added entries
        // 10 to 14 and a nested one claimed 12 and 13, then 10, 11 and 14 are set here. Fields the
        // outer file writes for the instance are queued later and keep the outer file's paths.
        for (std::size_t i = firstPending; i < pending_.size(); ++i)
            if (!pending_[i].base) pending_[i].base = obj.get();
        return obj;
    }

    void addComponents(SceneObject& obj, const JsonValue& list, const Location& where, SceneObject* base) {
        if (!list.isArray()) {
            error(where, "expected a list of components, found " + jsonKind(list));
            return;
        }
        // The "type" key picks the component and is not one of its fields.
        static constexpr std::string_view kSkipped[] = {"type"};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonValue& c = list[i];
            Location at = where.of(c);
            const JsonValue* type = c.find("type");
            if (!type || !type->isString()) {
                error(at, "a component needs a \"type\" (a text)");
                continue;
            }
            const TypeInfo* info = types().find(type->text());
            // A registered type is not enough: it must be a component and have a create function.
            // The cast below relies on the category check.
            if (!info || info->category != TypeInfo::Category::Component || !info->create) {
                error(at.of(*type), "unknown component type \"" + std::string(type->text()) + "\"");
                continue;
            }
            std::unique_ptr<Object> made = info->create();
            // create() returns ownership as an Object pointer. It is released and wrapped again as
            // a Component, with no step between that could lose it, because attach takes over a
            // component pointer.
            auto* component = static_cast<Component*>(made.release());
            std::unique_ptr<Component> owned(component);
            Component& attached = obj.attach(std::move(owned));
            setFields(attached, *info, c, at, base, kSkipped);
        }
    }

    void setFields(Object& target, const TypeInfo& info, const JsonValue& fields, const Location& where,
                   SceneObject* base, std::span<const std::string_view> skip) {
        for (const JsonMember& m : fields.members()) {
            // Keys that steer the caller, such as "type", are passed over before the field lookup,
            // or they would be reported as unknown fields.
            if (std::find(skip.begin(), skip.end(), m.key) != skip.end()) continue;
            const TypeInfo* owner = nullptr;
            const FieldInfo* f = info.field(m.key, &owner);
            if (!f) {
                error(where.of(m.value), "unknown field \"" + std::string(m.key) + "\" of " + info.name);
                continue;
            }
            // Nothing is converted yet, since the value may name an object that is still to be
            // built. The entry holds pointers to the component and into the document, so both must
            // last until assignFields.
            pending_.push_back(PendingField{&target, owner, f, &m.value, where.of(m.value), base});
        }
    }

    void applyOverrides(SceneObject& root, const JsonValue& list, const Location& where, SceneObject* base) {
        if (!list.isArray()) {
            error(where, "expected a list of overrides, found " + jsonKind(list));
            return;
        }
        static constexpr std::string_view kSkipped[] = {"type", "path"};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const JsonValue& o = list[i];
            Location at = where.of(o);
            const JsonValue* type = o.find("type");
            if (!type || !type->isString()) {
                error(at, "an override needs a \"type\" (the component to change) and optionally a \"path\"");
                continue;
            }
            const JsonValue* pathValue = o.find("path");
            // Without a "path", or with one that is not a text, the override applies to the
            // instance's root, as it does for "" and ".".
            std::string path = pathValue && pathValue->isString() ? std::string(pathValue->text()) : "";
            SceneObject* obj = path.empty() || path == "." ? &root : root.findPath(path);
            if (!obj) {
                error(at.at("path"), "no object at \"" + path + "\" in this prefab instance");
                continue;
            }
            std::string typeName(type->text());
            const TypeInfo* info = types().find(typeName);
            // Stays null both for an unknown type name and for an object without such a component,
            // so one message covers the two cases. With several matches the first component is
            // taken.
            Component* component = nullptr;
            if (info)
                for (auto& c : obj->components())
                    if (info->isInstance(c.get())) {
                        component = c.get();
                        break;
                    }
            if (!component) {
                error(at.of(*type), "object \"" + obj->name() + "\" has no " + typeName + " to override");
                continue;
            }
            // Fields are looked up on the component's actual type, which need not be the type the
            // override named. That makes fields available which the named type itself does not
            // declare.
            setFields(*component, *types().typeOf(*component), o, at, base, kSkipped);
        }
    }

    // A vector or colour written as a list of numbers, each in the field's range; a colour without alpha
    // is opaque. Reports what is wrong and returns false otherwise.
    bool readNumbers(const JsonValue& j, const FieldType& type, const Location& where, double (&out)[4],
                     std::size_t& count) {
        using K = FieldType::Kind;
        // Two numbers for a Vec2, three for a Vec3 or a colour; a colour may also have a fourth,
        // its alpha.
        std::size_t n = type.kind == K::Vec2 ? 2 : 3;
        bool ok = j.isArray() && (j.size() == n || (type.kind == K::Color && j.size() == 4));
        if (ok)
            for (const JsonValue& e : j.elements())
                ok = ok && e.isNumber();
        if (!ok) {
            error(where, "expected " + type.describe() + ", found " + jsonKind(j));
            return false;
        }
        for (std::size_t i = 0; i < j.size(); ++i)
            if (double x = j[i].number(); !(x >= type.minimum && x <= type.maximum))
                ok = inRange(x, type, where.at(i), true) && ok;  // reports it
        if (!ok) return false;
        count = j.size();
        for (std::size_t i = 0; i < count; ++i)
            out[i] = j[i].number();
        // [1, 0.5, 0] becomes 1, 0.5, 0, 1, and the count grows to 4, so an accepted colour always
        // leaves here with four numbers.
        if (type.kind == K::Color && count == 3) out[count++] = 1.0;
        return true;
    }

    // An object's position, rotation or scale, read straight into the vector.
    bool readVec3(const JsonValue& j, const Location& where, glm::vec3& out) {
        // Made once and reused for every transform. It carries the limits of a float, so a number
        // that fits a double but not a float is reported before the casts below.
        static const FieldType vec3 = numberType<float>(FieldType::Kind::Vec3);
        double numbers[4];
        std::size_t count = 0;
        if (!readNumbers(j, vec3, where, numbers, count)) return false;
        out = glm::vec3(float(numbers[0]), float(numbers[1]), float(numbers[2]));
        return true;
    }

    SceneObject* resolvePath(std::string_view path, SceneObject* base) {
        std::string_view rest = path;
        SceneObject* at = base;
        if (base) {
            // With a base, "." and an empty path mean the prefab instance itself, and "./Door" is
            // the same as "Door". Both forms belong to relative paths; without a base the first
            // step is looked up by name among the roots.
            if (path == "." || path.empty()) return base;
            if (rest.substr(0, 2) == "./") rest.remove_prefix(2);
        } else {
            // The first step names a root of the scene.
            if (!sceneRoots_) return nullptr;
            std::size_t slash = rest.find('/');
            // For "Level/Door/Handle" this finds the root "Level" and leaves "Door/Handle" to the
            // loop. Without a slash the whole path is the name and nothing is left to walk.
            at = childNamed(nullptr, rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // The same steps as SceneObject::findPath, with the names looked up in an index.
        while (at && !rest.empty()) {
            std::size_t slash = rest.find('/');
            std::string_view step = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            // Empty steps are passed over, so "A//B" and "A/B/" lead to the same object as "A/B".
            if (step.empty()) continue;
            // A step can also select a child by position; childIndexStep decides that and fills in
            // the index. A step that leads nowhere makes the object null, which ends the loop and
            // gives the caller null to report.
            if (std::size_t index = 0; childIndexStep(step, index))
                at = at->child(index);
            else
                at = childNamed(at, step);
        }
        return at;
    }

    // The first child of that name (the scene's roots for a null parent), as a walk by name finds it.
    // Objects with many children get an index on first use, so resolving a reference does not scan
    // thousands of names; every object exists by the time fields are resolved, so it stays valid.
    SceneObject* childNamed(const SceneObject* parent, std::string_view name) {
        const auto& list = parent ? parent->children() : *sceneRoots_;
        // A short list is scanned directly, as building a table would cost more than it saves.
        // Both ways return the first object of the name, so the threshold affects speed alone.
        if (list.size() < kIndexFrom) {
            for (auto& c : list)
                if (c->name() == name) return c.get();
            return nullptr;
        }
        // The null parent is a key too and stands for the scene's roots. The table is built on the
        // first request and reused: a parent with 3000 children gets one table of 8192 slots.
        auto [it, fresh] = childIndex_.try_emplace(parent);
        if (fresh) it->second.build(list);
        return it->second.find(name);
    }

    Component* findComponent(SceneObject& obj, const TypeInfo& type) {
        for (auto& c : obj.components())
            if (type.isInstance(c.get())) return c.get();
        return nullptr;
    }

    // A number the field cannot hold, or one its meaning rules out, is named with the range it takes.
    bool inRange(double n, const FieldType& type, const Location& where, bool element) {
        // Both ends of the range belong to it. For an element of a vector the message says "a
        // number", because describe() speaks of the whole field: "expected a number from 0 to 1,
        // found 1.5".
        if (n >= type.minimum && n <= type.maximum) return true;
        error(where, "expected " + (element ? std::string("a number") : type.describe()) + " from " +
                         numberText(type.minimum) + " to " + numberText(type.maximum) + ", found " +
                         numberText(n));
        return false;
    }

    // Turns one JSON value into a Value of the field's type, calling itself for the parts of
    // records and lists. It writes out just before returning true, and each false return follows
    // at least one recorded error, so callers need not report again. A null base makes object
    // paths start at the scene's roots.
    bool convert(const JsonValue& j, const FieldType& type, const Location& where, SceneObject* base,
                 Value& out) {
        using K = FieldType::Kind;
        // Returns false so that a case can report and leave in one statement.
        auto mismatch = [&] {
            error(where, "expected " + type.describe() + ", found " + jsonKind(j));
            return false;
        };
        switch (type.kind) {
            case K::Bool:
                if (!j.isBoolean()) return mismatch();
                out = Value(j.boolean());
                return true;
            case K::Int: {
                if (!j.isNumber()) return mismatch();
                double n = j.number();
                // The range is checked before the fraction, so a huge number is reported with the
                // limits of the field. A whole number written as 3.0 is accepted as 3, while 3.5
                // is a mismatch.
                if (!inRange(n, type, where, false)) return false;
                if (std::trunc(n) != n) return mismatch();
                out = Value(n);
                return true;
            }
            case K::Float:
                if (!j.isNumber()) return mismatch();
                if (!inRange(j.number(), type, where, false)) return false;
                out = Value(j.number());
                return true;
            case K::String:
                if (!j.isString()) return mismatch();
                out = Value(std::string(j.text()));
                return true;
            case K::Vec2:
            case K::Vec3:
            case K::Color: {
                double numbers[4];
                std::size_t count = 0;
                if (!readNumbers(j, type, where, numbers, count)) return false;
                out = Value(ValueList(numbers, numbers + count));
                return true;
            }
            case K::Enum:
                if (j.isInteger()) {
                    if (!inRange(j.number(), type, where, false)) return false;
                    long long n = j.integer();
                    // With three names, 0 to 2 are valid. A type without a list of names has just
                    // its numeric range to check against.
                    if (!type.enumNames.empty() &&
                        (n < 0 || n >= static_cast<long long>(type.enumNames.size()))) {
                        error(where, "enumeration value " + std::to_string(n) +
                                         " is out of range; expected " + type.describe());
                        return false;
                    }
                    out = Value(static_cast<double>(n));
                    return true;
                }
                if (j.isString()) {
                    for (std::size_t i = 0; i < type.enumNames.size(); ++i)
                        if (type.enumNames[i] == j.text()) {
                            out = Value(static_cast<double>(i));
                            return true;
                        }
                    error(where, "\"" + std::string(j.text()) + "\" is not " + type.describe());
                    return false;
                }
                return mismatch();
            case K::ObjectRef: {
                if (j.isNull()) {
                    // A null in the content is a valid, empty reference and not an error.
                    out = Value();
                    return true;
                }
                if (!j.isString()) return mismatch();
                SceneObject* obj = resolvePath(j.text(), base);
                if (!obj) {
                    error(where, "no object at \"" + std::string(j.text()) + "\"");
                    return false;
                }
                out = Value::reference(obj->handle());
                return true;
            }
            case K::ComponentRef: {
                if (j.isNull()) {
                    out = Value();
                    return true;
                }
                const TypeInfo* wanted = type.refInfo();
                std::string_view path;
                const JsonValue* objectPath = j.find("object");
                // Two forms are accepted: a plain path, which takes the first component that fits
                // the field, or an object with "object" and optionally "component", which asks for
                // a particular type.
                if (j.isString()) {
                    path = j.text();
                } else if (objectPath && objectPath->isString()) {
                    path = objectPath->text();
                    if (const JsonValue* component = j.find("component")) {
                        const TypeInfo* named =
                            component->isString() ? types().find(component->text()) : nullptr;
                        // The named type must be the field's type or derive from it; otherwise the
                        // field would receive a reference it cannot hold. Once accepted, it
                        // narrows the search below.
                        if (!named || !wanted || !named->derivesFrom(*wanted)) {
                            error(where,
                                  "component " + component->dump() + " does not fit " + type.describe());
                            return false;
                        }
                        wanted = named;
                    }
                } else {
                    return mismatch();
                }
                SceneObject* obj = resolvePath(path, base);
                if (!obj) {
                    error(where, "no object at \"" + std::string(path) + "\"");
                    return false;
                }
                Component* c = wanted ? findComponent(*obj, *wanted) : nullptr;
                if (!c) {
                    error(where, "object \"" + std::string(path) + "\" has no " +
                                     (wanted ? wanted->name : std::string("component")));
                    return false;
                }
                out = Value::reference(c->handle());
                return true;
            }
            case K::AssetRef: {
                if (j.isNull()) {
                    out = Value();
                    return true;
                }
                if (!j.isString()) return mismatch();
                std::string name(j.text());
                // Looks in the engine's current library. While loadAssets assigns fields, that is
                // the new list, so assets can refer to each other in any order.
                Asset* asset = engine_.assets().find(name);
                if (!asset) {
                    error(where, "no asset named \"" + name + "\"");
                    return false;
                }
                const TypeInfo* wanted = type.refInfo();
                // Without a known target type, an asset of any kind is accepted.
                if (wanted && !wanted->isInstance(asset)) {
                    const TypeInfo* actual = types().typeOf(*asset);
                    error(where, "asset \"" + name + "\" is " +
                                     (actual ? "a " + actual->name : std::string("another kind")) +
                                     ", not a " + wanted->name);
                    return false;
                }
                out = Value::reference(asset->handle());
                return true;
            }
            case K::Record: {
                if (!j.isObject()) return mismatch();
                const TypeInfo* info = type.refInfo();
                if (!info) return mismatch();
                ValueRecord record;
                // A bad field does not end the loop, so the record's other mistakes are reported
                // too. The record as a whole is refused afterwards.
                bool ok = true;
                for (const JsonMember& m : j.members()) {
                    const FieldInfo* f = info->field(m.key);
                    if (!f) {
                        error(where.of(m.value),
                              "unknown field \"" + std::string(m.key) + "\" of " + info->name);
                        ok = false;
                        continue;
                    }
                    Value v;
                    if (!convert(m.value, f->type, where.of(m.value), base, v)) {
                        ok = false;
                        continue;
                    }
                    // Holds just the fields written in the file, in the file's order; an absent
                    // field gets no entry.
                    record.emplace_back(std::string(m.key), std::move(v));
                }
                if (!ok) return false;
                out = Value(std::move(record));
                return true;
            }
            case K::Binding:
                return convertBinding(j, where, base, out);
            case K::List: {
                if (!j.isArray()) return mismatch();
                ValueList list;
                bool ok = true;
                for (std::size_t i = 0; i < j.size(); ++i) {
                    Value v;
                    // A failed element is not replaced by a gap, which would shift nothing but
                    // hide the error: the entire list is refused after all elements were looked
                    // at.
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

    bool convertBinding(const JsonValue& j, const Location& where, SceneObject* base, Value& out) {
        const JsonValue* target = j.find("target");
        const JsonValue* scriptName = j.find("script");
        const JsonValue* actionName = j.find("action");
        // The three texts are required together, because each later step needs the one before: the
        // path finds the object, the class its component, and the class also the action.
        if (!target || !target->isString() || !scriptName || !scriptName->isString() || !actionName ||
            !actionName->isString()) {
            error(where,
                  "a binding needs \"target\" (object path), \"script\" (class) and \"action\" (name)");
            return false;
        }
        // An unknown key is reported without leaving the function, so the rest of the binding is
        // still checked. The recorded error makes the load fail in the end.
        for (const JsonMember& m : j.members())
            if (m.key != "target" && m.key != "script" && m.key != "action" && m.key != "arg")
                error(where.of(m.value), "unknown binding key \"" + std::string(m.key) + "\"");
        std::string path(target->text());
        std::string script(scriptName->text());
        std::string action(actionName->text());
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
        // Takes the first component that is an instance of the named class. The action is then
        // looked up on the named class as well, not on the component's actual type.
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
        if (const JsonValue* argument = j.find("arg")) {
            const JsonValue& given = *argument;
            if (a->arg == ActionInfo::Arg::None) {
                error(where.at("arg"), script + "." + action + " takes no argument");
                return false;
            }
            if (a->arg == ActionInfo::Arg::Int && !given.isInteger()) {
                error(where.at("arg"), script + "." + action + " takes an integer, found " + jsonKind(given));
                return false;
            }
            // The argument is checked against the range of an int here, as the Value built below
            // carries it as a double.
            if (a->arg == ActionInfo::Arg::Int &&
                !inRange(given.number(), numberType<int>(FieldType::Kind::Int), where.at("arg"), false))
                return false;
            if (a->arg == ActionInfo::Arg::String && !given.isString()) {
                error(where.at("arg"), script + "." + action + " takes a text, found " + jsonKind(given));
                return false;
            }
            arg = given.isString() ? Value(std::string(given.text()))
                                   : Value(static_cast<double>(given.integer()));
        } else if (a->arg == ActionInfo::Arg::Int) {
            // An action with an integer argument cannot do without one. A text action may leave
            // "arg" out, and the record then holds an empty value for it.
            error(where, script + "." + action + " needs an integer \"arg\"");
            return false;
        }
        // The component is stored as a reference, while class and action stay as names beside it.
        out = Value(ValueRecord{{"target", Value::reference(c->handle())},
                                {"script", Value(script)},
                                {"action", Value(action)},
                                {"arg", arg}});
        return true;
    }

    Engine& engine_;
    World& world_;
    // Keeps locations and not finished text, so the cost of spelling out a path is paid just for
    // the errors that are shown.
    std::vector<std::pair<Location, std::string>> errors_;
    std::vector<PendingField> pending_;
    std::vector<std::unique_ptr<SceneObject>>* sceneRoots_ = nullptr;
    // A map of nodes keeps each Source at its address when nested prefabs add more entries. The
    // build in progress, the queued fields and the error locations all point into these documents.
    std::map<std::string, Source> prefabCache_;
    static constexpr std::size_t kIndexFrom = 16;
    // Filled during field assignment. A table holds object pointers and hashes of names, so adding
    // or renaming children after that point would make it wrong.
    std::unordered_map<const SceneObject*, NameIndex> childIndex_;
    int depth_ = 0;  // of the object being built, prefabs included
    std::vector<std::string> prefabStack_;
};

}  // namespace

BuiltScene SceneLoader::loadFile(const std::filesystem::path& file, const std::string& sceneName) {
    // Checked apart from reading, so that a wrong scene name and an unreadable file give different
    // messages.
    if (!std::filesystem::exists(file)) throw ContentError(file.string() + ": no such scene file");
    return loadText(readFile(file), file.string(), sceneName);
}

BuiltScene SceneLoader::loadText(const std::string& text, const std::string& sourceName,
                                 const std::string& sceneName) {
    // Declared ahead of the Builder and so destroyed after it. The Builder's error locations and
    // queued fields point into this document.
    Source source{sourceName, parseJson(text, sourceName)};
    const JsonValue& doc = source.doc.root();
    Location root = Location::root(source);
    if (!doc.isObject()) throw ContentError(root.describe() + ": a scene file is an object with \"objects\"");

    Builder builder(engine_, engine_.world());
    for (const JsonMember& m : doc.members())
        if (m.key != "objects" && m.key != "render")
            builder.error(root.of(m.value), "unknown scene key \"" + std::string(m.key) + "\"");
    BuiltScene scene;
    scene.name = sceneName;
    if (const JsonValue* objects = doc.find("objects"))
        scene.roots = builder.buildRoots(*objects, root.of(*objects));
    else
        builder.error(root.at("objects"), "a scene needs a list of \"objects\"");
    // Must come before assignFields, since paths in the scene start at these roots. Fields are
    // resolved even if building already reported errors, so that one run shows both sorts.
    builder.setSceneRoots(&scene.roots);
    builder.assignFields();

    if (const JsonValue* render = doc.find("render")) {
        const JsonValue& r = *render;
        Location at = root.of(r);
        if (!r.isObject()) {
            builder.error(at, "expected an object with \"sky\" and \"ambient\"");
        } else {
            for (const JsonMember& member : r.members()) {
                std::string_view key = member.key;
                const JsonValue& value = member.value;
                if (key == "sky") {
                    // The render settings are not read through a component's field list, so the
                    // expected type is put together by hand: a reference to an asset that must be
                    // a Material.
                    FieldType t{FieldType::Kind::AssetRef};
                    t.refType = typeid(Material);
                    Value v = builder.convertRender(value, t, at.at("sky"));
                    // Both a null in the file and a failed conversion end up as an empty sky
                    // handle; the failed one has also recorded its error.
                    scene.render.sky.setRawHandle(v.isReference() ? v.asReference() : nullptr);
                } else if (key == "ambient") {
                    Value v = builder.convertRender(value, numberType<float>(FieldType::Kind::Float),
                                                    at.at("ambient"));
                    if (v.isNumber()) scene.render.ambient = static_cast<float>(v.asNumber());
                } else if (key == "fog") {
                    Value v =
                        builder.convertRender(value, numberType<float>(FieldType::Kind::Color), at.at("fog"));
                    // A converted colour has four numbers even if the file gave three, so all four
                    // floats from x onwards can be filled. After a failure v is no list and the
                    // default stays.
                    if (v.isList()) readVector(v, &scene.render.fogColor.x, 4);
                } else {
                    builder.error(at.at(key), "unknown render key \"" + std::string(key) + "\"");
                }
            }
        }
    }
    // The one place where collected errors stop a scene. It comes after the render settings so
    // that their mistakes are in the same report, and the half-built scene is discarded by the
    // throw.
    if (builder.failed()) throw ContentError(builder.report());
    return scene;
}

// Replaces the engine's whole asset library with the one read here, or leaves the earlier one in
// place if anything is wrong. The new assets are made in a separate list, swapped in so that they
// can find each other by name, and swapped out again on an error.
void loadAssets(Engine& engine, const std::filesystem::path& where) {
    // One file, or every *.json file of a folder (each subsystem keeps its own list there).
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(where)) {
        for (auto& entry : std::filesystem::directory_iterator(where))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // A directory is listed in no particular order. Sorting makes the order of loading, and
        // with it which of two equal names counts as the second, the same on every machine.
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::exists(where)) {
        files.push_back(where);
    } else {
        throw ContentError(where.string() + ": no asset list");
    }
    // All files are parsed before any asset is made. A syntax error therefore throws while the
    // engine's library is still untouched.
    std::vector<Source> docs;
    docs.reserve(files.size());
    for (auto& file : files)
        docs.push_back(Source{file.string(), parseJson(readFile(file), file.string())});

    std::vector<std::string> errors;
    auto fail = [&](const Location& at, const std::string& reason) {
        // The location is written out at once, unlike in the Builder, which keeps it until the
        // report.
        errors.push_back(at.describe() + ": " + reason);
    };

    // Two steps: make every asset with its name, then assign fields (which may name other assets).
    AssetLibrary staged;
    // Pairs each new asset with its JSON entry for the second step. The pointers lead into docs,
    // which is complete by now and does not grow any more.
    std::vector<std::pair<Asset*, std::pair<const JsonValue*, Location>>> made;
    for (const Source& source : docs) {
        const JsonValue& doc = source.doc.root();
        Location root = Location::root(source);
        const JsonValue* assets = doc.find("assets");
        if (!assets || !assets->isArray()) {
            fail(root, "an asset list is an object with a list \"assets\"");
            continue;
        }
        const JsonValue& list = *assets;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Location at = root.of(list).at(i);
            const JsonValue& a = list[i];
            const JsonValue* type = a.find("type");
            const JsonValue* assetName = a.find("name");
            if (!type || !type->isString() || !assetName || !assetName->isString()) {
                fail(at, "an asset needs a \"type\" and a \"name\" (texts)");
                continue;
            }
            std::string typeName(type->text());
            const TypeInfo* info = types().find(typeName);
            if (!info || info->category != TypeInfo::Category::Asset || !info->create) {
                fail(at.of(*type), "unknown asset type \"" + typeName + "\"");
                continue;
            }
            std::string name(assetName->text());
            // The staged list is shared by all the files, so a name must be unique across the
            // folder and not just within its own file.
            if (staged.find(name)) {
                fail(at.of(*assetName), "a second asset named \"" + name + "\"");
                continue;
            }
            // The cast relies on the category check above, which lets nothing but asset types
            // through.
            std::unique_ptr<Asset> asset(static_cast<Asset*>(info->create().release()));
            asset->setName(name);
            made.push_back({&staged.add(std::move(asset)), {&a, at}});
        }
    }
    // Field values resolve asset names against the staged list.
    std::swap(staged, engine.assets());
    {
        // From here on engine.assets() is the new list and staged holds the earlier one. This
        // Builder is given no scene roots, so a field that names a scene object cannot resolve and
        // is reported.
        Builder builder(engine, engine.world());
        for (auto& [asset, src] : made) {
            const TypeInfo& info = *types().typeOf(*asset);
            for (const JsonMember& m : src.first->members()) {
                // Both keys were used up in the first step and are not fields of the asset.
                if (m.key == "type" || m.key == "name") continue;
                const TypeInfo* owner = nullptr;
                const FieldInfo* f = info.field(m.key, &owner);
                if (!f) {
                    fail(src.second.of(m.value),
                         "unknown field \"" + std::string(m.key) + "\" of " + info.name);
                    continue;
                }
                Value v = builder.convertRender(m.value, f->type, src.second.of(m.value));
                f->set(owner->instance(asset), v);
            }
        }
        // The Builder's report goes in as a single entry, after the errors found directly in this
        // function. It has to be taken inside this block, while the Builder exists.
        if (builder.failed()) errors.push_back(builder.report());
    }
    if (!errors.empty()) {
        // Puts the earlier library back before throwing; the rejected assets are released together
        // with staged. On success it is the earlier library that goes when the function returns.
        std::swap(staged, engine.assets());
        std::string out;
        for (auto& e : errors)
            out += (out.empty() ? "" : "\n") + e;
        throw ContentError(out);
    }
}

std::vector<std::string> readBuildList(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / "build.json";
    // A content folder without a build list is allowed and gives an empty result. A list that is
    // present must name at least one scene.
    if (!std::filesystem::exists(file)) return {};
    JsonDocument parsed = parseJson(readFile(file), file.string());
    const JsonValue& doc = parsed.root();
    std::vector<std::string> names;
    // size() is asked just for a list. An empty list counts as an error, as there would be no
    // first scene.
    bool ok = doc.isArray() && doc.size() > 0;
    if (ok)
        for (const JsonValue& n : doc.elements()) {
            // One bad entry, be it no text or an empty one, refuses the whole list: leaving it out
            // would change the positions of the scenes behind it.
            if (!n.isString() || n.text().empty())
                ok = false;
            else
                names.push_back(std::string(n.text()));
        }
    if (!ok)
        throw ContentError(file.string() +
                           ": the build list is a list of scene names, the first scene first");
    return names;
}

}  // namespace engine
