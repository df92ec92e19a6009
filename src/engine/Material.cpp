/*
 * Stores a material's properties in three flat tables, one per kind, as pairs of name and value
 * searched from the front. Setters go through Put; getters go through Find and fall back to a
 * default when it gives null. The tween functions work through the same getters and setters, so a
 * property not set yet reads as its default there too.
 */
#include "engine/Material.h"

#include "engine/Component.h"
#include "engine/Tweens.h"

namespace engine {

namespace {

// The pointer leads into the vector's storage, so it holds only until an entry is added to that
// table.
template <class T>
T* Find(std::vector<std::pair<std::string, T>>& table, std::string_view name) {
    for (auto& [key, value] : table) {
        if (key == name) return &value;
    }
    return nullptr;
}

template <class T>
const T* Find(const std::vector<std::pair<std::string, T>>& table, std::string_view name) {
    for (const auto& [key, value] : table) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Overwriting in place keeps each name once per table, as Find would never reach a second entry.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& table, std::string_view name, T value) {
    if (T* existing = Find(table, name)) {
        *existing = std::move(value);
    } else {
        table.emplace_back(std::string(name), std::move(value));
    }
}

}  // namespace

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    const float* v = Find(floats_, property);
    return v ? *v : 0.0f;
}

void Material::SetColor(std::string_view property, Color value) {
    Put(colors_, property, value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* v = Find(colors_, property);
    return v ? *v : Color::white();
}

void Material::SetTexture(std::string_view property, TextureRef texture) {
    Put(textures_, property, std::move(texture));
}

const TextureRef& Material::GetTexture(std::string_view property) const {
    static const TextureRef kNone;
    const TextureRef* v = Find(textures_, property);
    return v ? *v : kNone;
}

// The tables are independent, so one name can be set in several of them; a hit in one is enough.
bool Material::HasProperty(std::string_view property) const {
    return Find(floats_, property) || Find(colors_, property) || Find(textures_, property);
}

Tween DOFloat(Material& material, const Component& owner, std::string property, float to,
              float duration) {
    // The closures hold this raw pointer, so the material must stay at its address while the tween
    // runs. The property name is copied into each of them.
    Material* m = &material;
    return Tweens::To(
        Tweens::On(material, owner), [m, property] { return m->GetFloat(property); },
        [m, property](float v) { m->SetFloat(property, v); }, to, duration);
}

Tween DOColor(Material& material, const Component& owner, std::string property, Color to,
              float duration) {
    Material* m = &material;
    return Tweens::To(
        Tweens::On(material, owner), [m, property] { return m->GetColor(property); },
        [m, property](Color v) { m->SetColor(property, v); }, to, duration);
}

}  // namespace engine
