// Shared assets: textures, materials, sprites, sound clips and settings records, declared in
// content/assets/*.json and named by their content names. An asset is shared: a change to a material is seen
// by every object that uses it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class TypeBuilder;

class Asset : public Object {
public:
    static constexpr bool kIsScript = false;
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A picture: a PNG file under content/textures, or a flat colour when no file is given. A texture may
// also be drawn as a simple procedural pattern (stripes, checks, road markings) for the window build.
class Texture : public Asset {
public:
    std::string file;
    glm::vec4 color{1.0f};
    std::string pattern;  // "", "stripes", "checker", "road", "bricks", "grass", "windows"
    glm::vec4 patternColor{0.0f, 0.0f, 0.0f, 1.0f};
    float patternScale = 1.0f;
    static void reflect(TypeBuilder<Texture>& t);
};

class Material : public Asset {
public:
    glm::vec4 color{1.0f};
    Ref<Texture> texture;  // the main texture
    glm::vec4 emission{0.0f};
    static void reflect(TypeBuilder<Material>& t);
};

class Sprite : public Asset {
public:
    Ref<Texture> texture;
    glm::vec4 color{1.0f};
    std::string label;  // drawn on the sprite by the window build when it has no texture file
    std::string shape;  // "", "circle", "arrow", "lock", "star", "coin"
    static void reflect(TypeBuilder<Sprite>& t);
};

class AudioClip : public Asset {
public:
    std::string file;     // WAV under content/sounds
    float length = 1.0f;  // seconds; a non-looping source stops playing after it
    static void reflect(TypeBuilder<AudioClip>& t);
};

class AssetLibrary {
public:
    void clear();

    Asset* find(std::string_view name) const;
    template <class T>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }
    // Adds an asset made in code (tests, the runner).
    Asset& add(std::unique_ptr<Asset> asset);
    // By name; a name given as a view is looked up without making a string of it.
    const std::map<std::string, std::unique_ptr<Asset>, std::less<>>& all() const { return assets_; }

private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

void registerAssetTypes();

}  // namespace engine
