/*
 * Stores a material's properties by name in three separate maps, for floats, colours and textures.
 * Setters insert or overwrite; getters return a default for a missing name.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material() { colors_[kColor] = Color::white(); }

std::unique_ptr<Material> Material::InstanceOf(const Material& source) {
    // The maps are copied by value, so changing the instance leaves the source alone. An instance
    // of an instance gets the suffix twice.
    auto copy = std::make_unique<Material>(source);
    copy->setName(source.name() + " (Instance)");
    return copy;
}

void Material::SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }

float Material::GetFloat(std::string_view name) const {
    // Looks up with find, since operator[] would insert the name and make HasProperty true.
    auto it = floats_.find(std::string(name));
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }

Color Material::GetColor(std::string_view name) const {
    auto it = colors_.find(std::string(name));
    return it == colors_.end() ? Color::clear() : it->second;
}

void Material::SetTexture(std::string_view name, std::string path) { textures_[std::string(name)] = std::move(path); }

std::string Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    return it == textures_.end() ? std::string() : it->second;
}

// Tells a float set to 0 from one never set, which GetFloat cannot.
bool Material::HasProperty(std::string_view name) const {
    const std::string key(name);
    return floats_.count(key) || colors_.count(key) || textures_.count(key);
}

}  // namespace engine
