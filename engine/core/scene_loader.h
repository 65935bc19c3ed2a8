// Reads scene files (content/scenes/*.json), prefabs (content/prefabs/*.json) and the asset list
// (content/assets/*.json). Everything is validated before anything enters the world: unknown component
// types and fields, wrong value types, references to missing objects or assets, bindings to unknown
// actions. Each error names the file, the JSON location and the reason; a scene with errors does not load.
//
// A scene file:
//   { "render": { "sky": "sky_day", "ambient": 1.2 },
//     "objects": [ { "name": "Bus", "tag": "Player", "active": true,
//                    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                    "components": [ { "type": "gameplay", "strt": "Bus", "mat": "bus_body" } ],
//                    "children": [ ... ] },
//                  { "prefab": "bus_stop", "name": "Stop1", "position": [10, 0, 40],
//                    "overrides": [ { "path": "Sign", "type": "Text", "text": "Stop 1" } ] } ] }
// Object references are paths from the scene root ("Bus/Cameras/Rear"; "#2" steps to a child by index);
// inside a prefab they are relative to the prefab's root ("." is the root itself). Component references
// name the object (the field's type says which component), or { "object": path, "component": "Type" }.
// Asset references are asset names. A binding is { "target": path, "script": "Class", "action": "name",
// "arg": 3 }.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Engine;

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine) : engine_(engine) {}

    // Throws ContentError listing every problem found.
    BuiltScene loadFile(const std::filesystem::path& file, const std::string& sceneName);
    BuiltScene loadText(const std::string& text, const std::string& sourceName, const std::string& sceneName);

private:
    Engine& engine_;
};

// Loads the asset lists (one file, or every *.json of a folder: content/assets/) into the engine's
// asset library; on error the library is left as it was. Throws ContentError.
void loadAssets(Engine& engine, const std::filesystem::path& where);

// A content folder may name its own scenes in build.json, a list of scene names in build order (test
// content does). Returns an empty list when there is no such file; throws ContentError on a bad one.
std::vector<std::string> readBuildList(const std::filesystem::path& contentDir);

}  // namespace engine
