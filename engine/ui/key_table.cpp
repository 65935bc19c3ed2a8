/*
 * Turns the content folder's JSON key file into checked control and drive entries, and gathers the
 * action names that scene buttons are bound to, so the two can be compared. Reading checks only
 * the file's own shape. Whether an action exists is a separate step: buttonActionsOf builds the
 * scenes and collects the names, then checkAgainst looks up every action of the table in them.
 * Problems found in the table end in a ContentError, and those tied to an entry go through fail,
 * which adds the file and entry.
 */
#include "engine/ui/key_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

using json = nlohmann::ordered_json;

// The ordered JSON type keeps entries as the file lists them, so controls are stored in file order
// and the first faulty entry is the one reported.
json parse(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        throw ContentError(file.string() + ": malformed JSON (" + e.what() + ")");
    }
}

// Reads the list of names at `j` (the entry `entry` of `table`): a non-empty list of non-empty texts.
std::vector<std::string> names(const KeyTable& table, const json& j, const std::string& entry,
                               const std::string& what) {
    if (!j.is_array() || j.empty()) table.fail(entry, "a list of " + what + " is expected");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The type test must come first: get on a non-string throws the JSON library's own
        // exception, which would escape as something other than a ContentError.
        if (!j[i].is_string() || j[i].get<std::string>().empty())
            table.fail(entry + "[" + std::to_string(i) + "]",
                       "the name of one of the " + what + " is expected");
        out.push_back(j[i].get<std::string>());
    }
    return out;
}

// Walks the object and all its descendants, whether or not a button is usable at the moment. The
// sets drop duplicates, so an action shared by several buttons appears once.
void collect(const SceneObject& object, BoundActions& bound) {
    for (const auto& c : object.components())
        if (auto* b = dynamic_cast<const Button*>(c.get())) {
            for (const Binding& binding : b->onClick)
                bound.clicked.insert(binding.action);
            for (const Binding& binding : b->onPress)
                bound.pressed.insert(binding.action);
        }
    for (const auto& child : object.children())
        collect(*child, bound);
}

}  // namespace

void KeyTable::fail(const std::string& entry, const std::string& reason) const {
    throw ContentError(file_.string() + ": " + entry + ": " + reason);
}

KeyTable KeyTable::readFrom(const std::filesystem::path& contentDir) {
    std::filesystem::path file = contentDir / kFileName;
    // A missing file is allowed and gives an empty table, but a file that exists and is malformed
    // still throws.
    if (!std::filesystem::exists(file)) return {};
    return read(file);
}

KeyTable KeyTable::read(const std::filesystem::path& file) {
    KeyTable t;
    // Set before anything can fail, because fail puts this path in its message.
    t.file_ = file;
    json doc = parse(file);
    if (!doc.is_object()) t.fail("the document", "an object with \"controls\" and \"drive\" is expected");
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "controls" && key != "drive") t.fail(key, "unknown entry (\"controls\" or \"drive\")");
    }
    if (doc.contains("controls")) {
        const json& controls = doc["controls"];
        if (!controls.is_object()) t.fail("controls", "an object of controls by name is expected");
        for (const auto& [name, entry] : controls.items()) {
            std::string at = "controls." + name;
            if (!entry.is_object())
                t.fail(at, "an object with \"keys\", \"gamepad\" and \"click\" or \"hold\"");
            KeyControl c;
            c.name = name;
            for (const auto& [field, value] : entry.items()) {
                if (field == "keys") {
                    c.keys = names(t, value, at + ".keys", "keys");
                } else if (field == "gamepad") {
                    c.buttons = names(t, value, at + ".gamepad", "gamepad buttons");
                } else if (field == "click" || field == "hold") {
                    // A non-empty list means that click or hold was already read, since names
                    // never returns an empty one.
                    if (!c.actions.empty()) t.fail(at, "a control either clicks or holds, not both");
                    c.actions = names(t, value, at + "." + field, "actions");
                    c.held = field == "hold";
                } else {
                    t.fail(at + "." + field, "unknown entry (\"keys\", \"gamepad\", \"click\" or \"hold\")");
                }
            }
            // Checked only after the loop, as the fields may come in any order.
            if (c.actions.empty()) t.fail(at, "no actions: \"click\" or \"hold\" names the actions it works");
            if (c.keys.empty() && c.buttons.empty()) t.fail(at, "no keys and no gamepad buttons work it");
            t.controls_.push_back(std::move(c));
        }
    }
    if (doc.contains("drive")) {
        const json& drive = doc["drive"];
        if (!drive.is_object()) t.fail("drive", "an object of keys by drive input is expected");
        for (const auto& [input, keys] : drive.items()) {
            if (std::find(std::begin(kDriveInputs), std::end(kDriveInputs), input) == std::end(kDriveInputs))
                t.fail("drive." + input, "unknown drive input (\"gas\", \"brake\", \"left\" or \"right\")");
            t.drive_.push_back({input, names(t, keys, "drive." + input, "keys")});
        }
    }
    return t;
}

void KeyTable::checkAgainst(const BoundActions& bound) const {
    for (const KeyControl& c : controls_)
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            // Every listed action must be bound somewhere, not just one per control. If "hornon"
            // is the first hold action of "horn" and is missing from the pressed set, the error
            // names controls.horn.hold[0], even if some button has it as a click.
            const std::set<std::string>& actions = c.held ? bound.pressed : bound.clicked;
            if (actions.count(c.actions[i])) continue;
            fail("controls." + c.name + (c.held ? ".hold[" : ".click[") + std::to_string(i) + "]",
                 "no button of a scene of the build list is bound to \"" + c.actions[i] + "\" in its " +
                     (c.held ? "press" : "click") + " bindings");
        }
}

// The pointer refers into this table's own list, so it must not outlive the table; null means no
// such control.
const KeyControl* KeyTable::control(const std::string& name) const {
    for (const KeyControl& c : controls_)
        if (c.name == name) return &c;
    return nullptr;
}

BoundActions buttonActionsOf(Engine& engine, const std::vector<std::string>& scenes) {
    BoundActions bound;
    for (const std::string& name : scenes) {
        // Each built scene lives for one pass of the loop; only the action names are kept.
        BuiltScene scene = SceneLoader(engine).loadFile(engine.scenePath(name), name);
        for (const auto& root : scene.roots)
            collect(*root, bound);
    }
    return bound;
}

}  // namespace engine
