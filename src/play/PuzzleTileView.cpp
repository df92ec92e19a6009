/*
 * Turns look ids into tweens on one tile. DoAnimation picks a private method, which animates the
 * block's shader properties through MaterialTo and the symbol sprite's colour beside them.
 * ANIMATING, HIGHLIGHT and GREY record what holds the tile, and other looks consult them before
 * they start or choose their colours. Moves, hops and shakes act on tr, while the face-up or
 * face-down turn acts on content, so a tile can turn and move at once. Awake must have run first,
 * since it sets tr and looks up parts the scene did not link.
 */
#include "play/PuzzleTileView.h"

#include <cmath>
#include <utility>

#include "base/Random.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/TweenManager.h"
#include "engine/Tweens.h"
#include "engine/World.h"
#include "play/PlaySound.h"

using engine::Color;
using engine::Ease;
using engine::Vector3;

namespace {

// These names address properties of the block's material, so they have to match its shader letter
// for letter.
constexpr const char* kHighlight = "_HighlightTexVal";
constexpr const char* kUnselectable = "_UnselectableTexVal";
constexpr const char* kColorMix = "_ColorMix";
constexpr const char* kCustomColor = "_CustomColor";
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kReversedAngle = "_ReversedHorizontalAngle";
constexpr const char* kLayerColor = "_LayerColorVal";
constexpr const char* kLevel = "_Level";

// A turn's angle about y, folded to [0, 360).
float TurnAngle(const engine::Transform& t) {
    return t.localEulerAngles().y;
}

// Half a degree of slack absorbs rounding in an angle read back: 179.8 counts as 180.
bool Near(float a, float b) {
    return std::fabs(a - b) < 0.5f;
}

// Tweens with a curve when the scene gave one; the named easing otherwise.
template <class T>
T& Shaped(T& tween, const engine::AnimationCurve* curve, Ease fallback) {
    // A curve without content counts as no curve. The tween is returned so that the caller can go
    // on chaining.
    if (curve != nullptr && !curve->Empty()) return tween.SetEase(*curve);
    return tween.SetEase(fallback);
}

}  // namespace

void PuzzleTileView::Awake() {
    tr = transform();
    if (animator == nullptr) animator = GetComponent<engine::Animator>();
    // Off until a lock look switches it on.
    if (animator != nullptr) animator->SetEnabled(false);
    if (boxCollider == nullptr) boxCollider = GetComponent<engine::BoxCollider>();
    engine::GameObject* self = gameObject();
    // The fallbacks go by child order: the block's renderer is sought under the first child, the
    // symbol sprite on the second. A link set by the scene wins.
    if (meshRenderer == nullptr && self->childCount() > 0)
        meshRenderer = self->GetChild(0)->GetComponentInChildren<engine::TileRenderer>(true);
    if (symbolSprite == nullptr && self->childCount() > 1)
        symbolSprite = self->GetChild(1)->GetComponent<engine::Sprite>();
}

// Lists each pointer the tile holds, tr included, so a new link has to be added here as well.
void PuzzleTileView::RemapLinks(const engine::CloneMap& map) {
    map.Remap(boxCollider);
    map.Remap(symbolSprite);
    map.Remap(sprNoznice[0]);
    map.Remap(sprNoznice[1]);
    map.Remap(sprShadow);
    map.Remap(meshRenderer);
    map.Remap(animator);
    map.Remap(content);
    map.Remap(noznice);
    map.Remap(tr);
}

engine::Material& PuzzleTileView::material() {
    return meshRenderer->material;
}

bool PuzzleTileView::Reversed() const {
    return tileData.type == TileType::REVERSED;
}

// The tween belongs to the material, which is why StopSolutionHighlight can stop these tweens by
// the material's address.
engine::Tween PuzzleTileView::MaterialTo(const char* property, float to, float duration) {
    return engine::DOFloat(meshRenderer->material, *meshRenderer, property, to, duration);
}

void PuzzleTileView::PlaceOnBoard(std::function<void()> onComplete) {
    const auto L = static_cast<float>(tileData.layer);
    // Both draws grow with the layer, so upper layers tend to land after lower ones. Layer 0 has 0
    // and 0.3 s as the bounds of its wait and flies for 0.2 to 0.6 s; layer 4 has 0.9 and 1.5 s,
    // and flies for 1.4 to 1.8 s. placementPosition must be set before the call.
    const float delay = engine::Random::Range(0.3f * L + 0.3f, 0.225f * L);
    const float duration = engine::Random::Range(0.3f * L + 0.2f, 0.3f * L + 0.6f);
    engine::DOLocalMove(*tr, placementPosition, duration)
        .SetDelay(delay)
        .OnComplete([done = std::move(onComplete)] {
            if (done) done();
        });
}

// Sets the same end state that Rotate(false) reaches by tween, so a later Rotate(true) finds a
// full half turn to make.
void PuzzleTileView::Hide() {
    content->SetLocalEulerAngles({0, 180, 0});
    material().SetFloat(kReversedAngle, -1);
}

void PuzzleTileView::SetNoznice(const engine::TextureRef& noznice1,
                                const engine::TextureRef& noznice2, int id) {
    for (int side = 0; side < 2; ++side) {
        const engine::TextureRef& picture = side == 0 ? noznice1 : noznice2;
        if (sprNoznice[side] != nullptr)
            sprNoznice[side]->SetSprite(picture.collection, picture.frame);
    }
    if (noznice == nullptr) return;
    noznice->gameObject()->SetActive(true);
    // Only ids 1 and 2 adjust the decoration's pose, and only id 1 its scale; with another id it
    // keeps the pose it has.
    if (id == 2) {
        noznice->SetLocalPosition({0.15f, -0.3f, 0});
        noznice->SetLocalEulerAngles({0, 0, 10});
    } else if (id == 1) {
        noznice->SetLocalPosition({-0.095f, 0.444f, 0});
        noznice->SetLocalEulerAngles({0, 0, 7});
        noznice->SetLocalScale({0.9f, 0.9f, 1});
    }
}

void PuzzleTileView::DisableAnimator() {
    if (animator != nullptr) animator->SetEnabled(false);
}

void PuzzleTileView::SetLayerColorStrength(float str) {
    MaterialTo(kLayerColor, str, 0.15f);
}

void PuzzleTileView::HoverLift(bool on) {
    // The hover moves the same property as the selection's highlight, so it must not start a
    // second tween while one of these looks holds the tile.
    if (ANIMATING || HIGHLIGHT || GREY || meshRenderer == nullptr) return;
    MaterialTo(kHighlight, on ? kHoverHighlight : 0, 0.12f).SetEase(Ease::OutQuad);
}

engine::Routine PuzzleTileView::StartAnimatorAtRandom() {
    // A high speed for a tenth of a second carries each tile to a different point of its
    // animation, so neighbours do not move in step. A speed of 200, for instance, skips about 20
    // seconds ahead.
    animator->speed = static_cast<float>(engine::Random::Range(0, 500));
    co_await engine::wait::seconds(0.1f);
    animator->speed = 1;
}

void PuzzleTileView::DoAnimation(PuzzleTileAnimation animationType,
                                 const engine::AnimationCurve* curve1,
                                 const engine::AnimationCurve* curve2,
                                 const engine::TextureRef* texture) {
    using A = PuzzleTileAnimation;
    switch (animationType) {
        case A::NONE:
            break;
        case A::DEFAULT:
            Default();
            break;
        // Unlike DEFAULT this does not wait for ANIMATING, and it leaves the GREY flag, the
        // symbol's colour and the turn as they are.
        case A::DEFAULT_SLOW:
            MaterialTo(kHighlight, 0, 0.3f);
            MaterialTo(kUnselectable, 0, 0.3f);
            MaterialTo(kColorMix, 0, 0.3f);
            break;
        case A::IMMOBILE:
            if (texture != nullptr) material().SetTexture(kMainTex, *texture);
            break;
        case A::SELECT_HIGHLIGHT:
            SelectHighlight();
            break;
        case A::UNSELECTABLE:
            Unselectable(curve1, curve2);
            break;
        case A::SOLUTION_HIGHLIGHT:
            SolutionHighlight(curve1);
            break;
        case A::STOP_SOL_HIGHLIGHT:
            StopSolutionHighlight();
            break;
        case A::GREY:
            Grey();
            break;
        case A::ROTATE_SHOW:
            Rotate(true);
            break;
        case A::ROTATE_HIDE:
            Rotate(false);
            break;
        case A::LOCK_TILE:
            // The animator has to be enabled before the trigger, since Awake leaves it off.
            if (animator != nullptr) {
                animator->SetEnabled(true);
                animator->SetTrigger("ShowLock");
            }
            break;
        case A::UNLOCK_TILE:
            // Does not enable the animator, so it counts on an earlier lock look having done so.
            if (animator != nullptr) animator->SetTrigger("HideLock");
            break;
        case A::UNLOCKING_TILE:
            if (animator != nullptr) {
                animator->SetEnabled(true);
                animator->SetTrigger("Unlocking");
                StartRoutine(StartAnimatorAtRandom());
            }
            break;
        case A::FIRE_DESTROY:
            FireDestroy();
            break;
        case A::FIRE_UNDESTROY:
            FireUndestroy();
            break;
    }
}

void PuzzleTileView::Default() {
    // A running selection or refusal is not cut short; the request is noted, and the end of a
    // selection plays it.
    if (ANIMATING) {
        _animPool = PuzzleTileAnimation::DEFAULT;
        return;
    }
    GREY = false;
    MaterialTo(kHighlight, 0, 0.1f);
    MaterialTo(kUnselectable, 0, 0.1f);
    MaterialTo(kColorMix, 0, 0.1f);
    // White is the symbol's untinted colour, so this undoes the tint of a grey look.
    engine::DOColor(*symbolSprite, Color::white(), 0.1f);
    if (Reversed()) {
        Rotate(false);
        PlaySound(S::ROTATE_BACK);
    }
}

void PuzzleTileView::SelectHighlight() {
    ANIMATING = true;
    MaterialTo(kHighlight, 1, 0.2f).SetEase(Ease::InOutSine).OnComplete([this] {
        // The flag must fall before the queued look runs, or Default would only queue itself
        // again. The slot is emptied first for the same reason: it may be filled anew during the
        // call.
        ANIMATING = false;
        if (_animPool != PuzzleTileAnimation::NONE) {
            const PuzzleTileAnimation queued = std::exchange(_animPool, PuzzleTileAnimation::NONE);
            DoAnimation(queued);
        }
    });
    PlaySound(S::TILE_SELECT);
    if (Reversed()) {
        Rotate(true);
        PlaySound(S::ROTATE);
    }
}

void PuzzleTileView::Unselectable(const engine::AnimationCurve* curve1,
                                  const engine::AnimationCurve* curve2) {
    // A second refusal during the first would stack its turn and shrink on a tile already in
    // motion.
    if (ANIMATING) return;
    PlaySound(S::TILE_SELECT_WRONG);
    ANIMATING = true;
    engine::Material& m = material();
    // The symbol returns to the colour it had before the flash, which for a greyed tile is grey.
    const Color rest = GREY ? kGrey : Color::white();
    // A greyed tile already has its colour mix at 1, so the colour itself goes to red and back.
    // Otherwise the mix rests at 0: red can be set at once without showing, and the mix rises to
    // 0.7 and falls again. Either way 0.2 s in and 0.4 s out fill the 0.6 s of the shake.
    if (GREY) {
        engine::DOColor(m, *meshRenderer, kCustomColor, kRed, 0.2f).SetEase(Ease::InOutQuad);
        engine::DOColor(m, *meshRenderer, kCustomColor, kGrey, 0.4f)
            .SetDelay(0.2f)
            .SetEase(Ease::InOutQuad);
    } else {
        m.SetColor(kCustomColor, kRed);
        MaterialTo(kColorMix, 0.7f, 0.2f).SetEase(Ease::InOutQuad);
        MaterialTo(kColorMix, 0, 0.4f).SetDelay(0.2f).SetEase(Ease::InOutQuad);
    }
    engine::DOColor(*symbolSprite, kRed, 0.2f).SetEase(Ease::InOutQuad);
    engine::DOColor(*symbolSprite, rest, 0.4f).SetDelay(0.2f).SetEase(Ease::InOutQuad);

    // The curves shape the way back as well. Without them the linear fallback ends with the tile
    // turned by 4 degrees and at 0.95 of its scale.
    engine::Tween turn = engine::DOLocalRotate(*tr, {0, 0, 4}, 0.6f).SetRelative();
    Shaped(turn, curve1, Ease::Linear);
    engine::Tween shrink = engine::DOScale(*tr, 0.95f * tr->localScale().x, 0.6f);
    Shaped(shrink, curve2, Ease::Linear).OnComplete([this] { ANIMATING = false; });
}

// Five tweens of equal length share one curve, so glow, tint and lift stay in step. The moves are
// relative, so they work from wherever the tile stands on the board.
void PuzzleTileView::SolutionHighlight(const engine::AnimationCurve* curve1) {
    HIGHLIGHT = true;
    material().SetColor(kCustomColor, green);
    engine::Tween mix = MaterialTo(kColorMix, 1, 5);
    Shaped(mix, curve1, Ease::Linear);
    engine::Tween x = engine::DOLocalMoveX(*tr, -0.1f, 5).SetRelative();
    Shaped(x, curve1, Ease::Linear);
    engine::Tween y = engine::DOLocalMoveY(*tr, 0.1f, 5).SetRelative();
    Shaped(y, curve1, Ease::Linear);
    engine::Tween z = engine::DOLocalMoveZ(*tr, -1, 5).SetRelative();
    Shaped(z, curve1, Ease::Linear);
    if (Reversed()) Rotate(true);
    engine::Tween face = engine::DOColor(*symbolSprite, green, 5);
    // One completion stands for the whole group, as the tweens all last 5 s.
    Shaped(face, curve1, Ease::Linear).OnComplete([this] {
        HIGHLIGHT = false;
        if (Reversed()) Rotate(false);
    });
}

void PuzzleTileView::StopSolutionHighlight() {
    if (!HIGHLIGHT) return;
    engine::TweenManager& tweens = world()->tweens();
    // Stopping the symbol's tween also stops the step that would have cleared HIGHLIGHT, so the
    // flag is cleared by hand below. Of the looks, only the symbol's colour is brought back here;
    // the mix, the position and a reversed tile's turn are not.
    tweens.Kill(&material());
    tweens.Kill(tr);
    tweens.Kill(symbolSprite);
    engine::DOColor(*symbolSprite, Color::white(), 0.3f);
    HIGHLIGHT = false;
}

void PuzzleTileView::Grey() {
    // Unselectable reads this flag to choose how it flashes red, and HoverLift to stay away;
    // Default clears it.
    GREY = true;
    material().SetColor(kCustomColor, kGrey);
    MaterialTo(kColorMix, 1, 0.2f).SetEase(Ease::InOutQuad);
    engine::DOColor(*symbolSprite, kGrey, 0.2f).SetEase(Ease::InOutQuad);
}

// The two relative moves of -0.5 and 0.5 cancel out, so the tile comes back to its own height.
// Together they take 0.2 s, the length of the turn in Rotate.
void PuzzleTileView::Hop() {
    engine::DOLocalMoveZ(*tr, -0.5f, 0.1f)
        .SetRelative()
        .SetEase(Ease::InOutQuad)
        .OnComplete([this] {
            engine::DOLocalMoveZ(*tr, 0.5f, 0.1f).SetRelative().SetEase(Ease::InOutQuad);
        });
}

void PuzzleTileView::Rotate(bool show) {
    const float target = show ? 0.0f : 180.0f;
    // A tile that already faces the right way neither hops nor turns, so callers may ask without
    // checking.
    if (Near(TurnAngle(*content), target)) return;
    Hop();
    engine::DOLocalRotate(*content, {0, target, 0}, 0.2f);
    MaterialTo(kReversedAngle, show ? 1.0f : -1.0f, 0.2f);
}

// The burn's colour changes leave the face's alpha to the fades that run beside them, so the
// face ends transparent when burned and opaque when brought back.
engine::Tween PuzzleTileView::FaceTint(Color to, float duration) {
    engine::Sprite* face = symbolSprite;
    // The starting colour is read once, at the call, so FireUndestroy has to set the burn colour
    // before it asks for the tint.
    const Color from = face->color;
    return engine::Tweens::FromTo(
        engine::Tweens::On(*face),
        [face, from, to](float t) {
            const Color c = Color::Lerp(from, to, t);
            face->color = {c.r, c.g, c.b, face->color.a};
        },
        0.0f, 1.0f, duration);
}

// The flag is set at the start, ahead of the visible burn. The symbol is gone after 0.75 s, and
// the block's dissolve runs from 0.8 to 2.3 s, so the face never hangs over a vanishing block.
void PuzzleTileView::FireDestroy() {
    burned = true;
    material().SetColor(kCustomColor, kBurn);
    FaceTint(kBurn, 2.5f);
    engine::DOFade(*symbolSprite, 0, 0.75f).OnComplete([this] { symbolSprite->SetEnabled(false); });
    if (sprShadow != nullptr) engine::DOFade(*sprShadow, 0, 2);
    MaterialTo(kColorMix, 1, 2.5f);
    MaterialTo(kLevel, 1, 1.5f).SetDelay(0.8f).OnComplete([this] {
        // Scale 0 takes the tile out of sight, so the symbol, now at alpha 0, can be enabled again
        // unseen.
        tr->SetLocalScale({0, 0, 0});
        symbolSprite->SetEnabled(true);
    });
}

// Plays the burn backwards but leaves tr's scale alone, which FireDestroy ended at 0; the tile
// shows only once that is set again.
void PuzzleTileView::FireUndestroy() {
    burned = false;
    symbolSprite->color = {kBurn.r, kBurn.g, kBurn.b, 0};
    symbolSprite->SetEnabled(true);
    // A selection leaves its highlight at 1, so a tile burned while selected would otherwise come
    // back glowing.
    material().SetFloat(kHighlight, 0);
    material().SetFloat(kUnselectable, 0);
    FaceTint(Color::white(), 2.5f);
    // Begins after the block's 1.5 s return and ends at 2.5 s, together with the tint, the shadow
    // and the colour mix.
    engine::DOFade(*symbolSprite, 1, 0.75f).SetDelay(1.75f);
    if (sprShadow != nullptr) engine::DOFade(*sprShadow, 1, 2).SetDelay(0.5f);
    MaterialTo(kColorMix, 0, 2.5f);
    MaterialTo(kLevel, 0, 1.5f);
}
