/*
 * Registers the asset types that content files can declare and keeps the loaded assets by name.
 * Each reflect lists a type's fields under their content names, and registerAssetTypes puts the
 * four types into the shared registry. AssetLibrary owns what it holds, so clear destroys its
 * assets.
 */
#include "engine/core/assets.h"

#include "engine/core/reflection.h"

namespace engine {

void Texture::reflect(TypeBuilder<Texture>& t) {
    t.field("file", &Texture::file)
        .field("color", &Texture::color)
        .field("pattern", &Texture::pattern)
        .field("patternColor", &Texture::patternColor)
        .field("patternScale", &Texture::patternScale);
}

void Material::reflect(TypeBuilder<Material>& t) {
    t.field("color", &Material::color)
        .field("texture", &Material::texture)
        .field("emission", &Material::emission);
}

void Sprite::reflect(TypeBuilder<Sprite>& t) {
    t.field("texture", &Sprite::texture)
        .field("color", &Sprite::color)
        .field("label", &Sprite::label)
        .field("shape", &Sprite::shape);
}

void AudioClip::reflect(TypeBuilder<AudioClip>& t) {
    t.field("file", &AudioClip::file).field("length", &AudioClip::length);
}

void registerAssetTypes() {
    types().add<Texture>("Texture");
    types().add<Material>("Material");
    types().add<Sprite>("Sprite");
    types().add<AudioClip>("AudioClip");
}

void AssetLibrary::clear() {
    assets_.clear();
}

Asset* AssetLibrary::find(std::string_view name) const {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second.get();
}

Asset& AssetLibrary::add(std::unique_ptr<Asset> asset) {
    // Taken first because the move below empties the pointer. An asset added under a name already
    // in use replaces and destroys the earlier one.
    Asset& ref = *asset;
    assets_[asset->name()] = std::move(asset);
    return ref;
}

}  // namespace engine
