#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "board/PuzzleTile.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class Animator;
class BoxCollider;
class Sprite;
class TileRenderer;
class Transform;
}  // namespace engine

// Every look a tile can take; other code changes a tile's look only through these ids.
enum class PuzzleTileAnimation : std::int32_t {
    NONE = 0,
    DEFAULT = 1,
    DEFAULT_SLOW = 2,
    IMMOBILE = 3,
    SELECT_HIGHLIGHT = 4,
    UNSELECTABLE = 5,
    SOLUTION_HIGHLIGHT = 6,
    STOP_SOL_HIGHLIGHT = 7,
    GREY = 8,
    ROTATE_SHOW = 9,
    ROTATE_HIDE = 10,
    LOCK_TILE = 11,
    UNLOCK_TILE = 12,
    UNLOCKING_TILE = 13,
    FIRE_DESTROY = 14,
    FIRE_UNDESTROY = 15,
};

// One tile object of the board: the link to its record in the level being played, its free and
// burned flags, its parts, and the tile's whole visual language (fly-in, turning, highlights,
// shake, grey, locks, decoration, burning).
class PuzzleTileView final : public engine::Cloneable<PuzzleTileView> {
  public:
    static constexpr engine::Color kRed{200 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1};
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    static constexpr engine::Color kBurn{63 / 255.0f, 43 / 255.0f, 27 / 255.0f, 1};
    // The hover's share of the selection's highlight.
    static constexpr float kHoverHighlight = 0.3f;

    PuzzleTile tileData;
    bool selectable = false;
    bool burned = false;
    engine::BoxCollider* boxCollider = nullptr;
    engine::Sprite* symbolSprite = nullptr;
    std::array<engine::Sprite*, 2> sprNoznice{};
    engine::Sprite* sprShadow = nullptr;
    engine::TileRenderer* meshRenderer = nullptr;
    engine::Animator* animator = nullptr;
    engine::Transform* content = nullptr;
    engine::Transform* noznice = nullptr;
    engine::Vector3 placementPosition;
    engine::Transform* tr = nullptr;
    engine::Color green{115 / 255.0f, 210 / 255.0f, 90 / 255.0f, 1};
    bool ANIMATING = false;
    bool HIGHLIGHT = false;
    bool GREY = false;
    PuzzleTileAnimation _animPool = PuzzleTileAnimation::NONE;

    void DoAnimation(PuzzleTileAnimation animationType,
                     const engine::AnimationCurve* curve1 = nullptr,
                     const engine::AnimationCurve* curve2 = nullptr,
                     const engine::TextureRef* texture = nullptr);
    // Flies from where it stands to placementPosition; onComplete runs on arrival.
    void PlaceOnBoard(std::function<void()> onComplete);
    // Face down at once.
    void Hide();
    void SetNoznice(const engine::TextureRef& noznice1, const engine::TextureRef& noznice2, int id);
    void DisableAnimator();
    void SetLayerColorStrength(float str);
    // A mouse pointer over the tile raises its highlight a little (`on`) or lets it back down.
    // Left alone while another look plays, the hint glows or the tile is greyed.
    void HoverLift(bool on);
    engine::Routine StartAnimatorAtRandom();

    // The block's material, where the tile's shader properties live.
    engine::Material& material();

  protected:
    void Awake() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void Default();
    void SelectHighlight();
    void Unselectable(const engine::AnimationCurve* curve1, const engine::AnimationCurve* curve2);
    void SolutionHighlight(const engine::AnimationCurve* curve1);
    void StopSolutionHighlight();
    void Grey();
    void Rotate(bool show);
    void FireDestroy();
    void FireUndestroy();
    void Hop();
    // The material's tweens of one property run on it; the face sprite's on the sprite.
    engine::Tween MaterialTo(const char* property, float to, float duration);
    engine::Tween FaceTint(engine::Color to, float duration);
    bool Reversed() const;
};
