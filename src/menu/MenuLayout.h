#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "menu/LevelPrompt.h"

namespace engine {
class BoxCollider;
class Camera;
class GameObject;
class Label;
class SlicedSprite;
}  // namespace engine

class MenuManager;
class ParallaxScrolling;
class ViewAnchor;

// Lays the menu out for the window's shape. A window at least as wide as tall shows the menu as
// the scene built it. A tall one (a phone held upright) has a narrow view that one level set
// fills: the map then moves from set to set instead of page to page, the home screen's controls
// stand one above the other down the middle, and the panels are stacked to fit. Each part's tall
// place is given when the scene is built; its built place is kept for the wide layout, so a
// window turned back and forth keeps both. Switches when the window changes shape.
class MenuLayout final : public engine::Cloneable<MenuLayout> {
  public:
    // A part's place in a tall window; what is not given stays as built.
    struct Tall {
        std::optional<engine::Vector3> position = {};  // local
        std::optional<engine::Vector3> scale = {};
        std::optional<engine::Vector2> dimensions = {};    // of its sliced sprite
        std::optional<engine::Vector2> box = {};           // of its label
        std::optional<engine::Vector2> anchorOffset = {};  // of its view anchor
        std::optional<engine::Vector3> tapArea = {};       // its box collider's size
    };

    // --- scene settings ---
    MenuManager* menu = nullptr;
    ParallaxScrolling* scroll = nullptr;
    LevelPrompt* prompt = nullptr;
    // The map's camera: its view's shape decides the layout.
    engine::Camera* camera = nullptr;
    // The prompt's parts at rest and shown, in a tall window.
    LevelPrompt::Places tallPrompt{};

    // Gives `part` a tall place; its present state is its wide one.
    void Add(engine::GameObject* part, const Tall& tall);

    bool tall() const { return tall_; }
    // Where the map shows level `levelID`: the page holding it, or in a tall window its set.
    float MapPositionOf(std::int32_t levelID) const;
    // The places the keys and the wheel move the map between: home, then the pages (or sets).
    std::vector<float> MapStops() const;

  protected:
    void Awake() override;
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    struct Part {
        engine::GameObject* object = nullptr;
        engine::SlicedSprite* sliced = nullptr;
        engine::Label* label = nullptr;
        ViewAnchor* anchor = nullptr;
        engine::BoxCollider* collider = nullptr;
        Tall wide, tall;
    };

    bool WantsTall() const;
    void Apply(bool tall);
    // The place on the map, in the layout applied, that shows what `p` showed in the other.
    float MapPositionNear(float p) const;
    // The x of each level set's middle, in order.
    std::vector<float> SetPositions() const;

    std::vector<Part> parts_;
    // The prompt's places as the scene built them, taken before the first tall layout.
    std::optional<LevelPrompt::Places> widePrompt_;
    bool applied_ = false;
    bool tall_ = false;
    // The prompt was moving when the layout changed; its parts are placed once it stops.
    bool promptPending_ = false;
};
