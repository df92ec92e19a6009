#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class Component;

// A picture a material property names: a frame of a sprite collection. Empty when the
// collection name is empty.
struct TextureRef {
    std::string collection;
    int frame = 0;

    bool empty() const { return collection.empty(); }
    bool operator==(const TextureRef&) const = default;
};

// Named shader properties of a renderer: floats, colours and textures. What each name means is
// up to the renderer that reads it (TileRenderer reads the tile properties, ParticleSystem its
// picture and tint). A material is a value: each renderer holds its own, and cloning an object
// gives the clone its own copy. Reading a property that was never set gives 0, white or an
// empty texture.
class Material {
  public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) {
        SetFloat(property, static_cast<float>(value));
    }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, TextureRef texture);
    const TextureRef& GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // "_Color": the main tint, white unless set.
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }

  private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;

    std::string name_;
    Table<float> floats_;
    Table<Color> colors_;
    Table<TextureRef> textures_;
};

// Material tweens. The material is the target (TweenManager::Kill(&material) stops them);
// `owner` is the renderer that holds the material: the tweens run in its world and die with it.
Tween DOFloat(Material& material, const Component& owner, std::string property, float to,
              float duration);
Tween DOColor(Material& material, const Component& owner, std::string property, Color to,
              float duration);

}  // namespace engine
