/*
 * Plays the showcase once its scene is built. Start puts the special tiles into their fixed
 * states, then either freezes each effect at one moment or starts endless tweens and routines.
 * Update runs on its own beside them: it advances the clock and turns input into camera moves,
 * blur switches and taps. A tap goes from a screen point through a ray to a board tile, and from
 * there to the selection, the score, a sound and a burst. The tiles and pointers are filled in
 * from outside and must be set before Start runs.
 */
#include "app/ShowcaseDirector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/AM.h"
#include "base/Random.h"
#include "engine/Animator.h"
#include "engine/BlurEffect.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/TransformTweens.h"
#include "engine/TweenWait.h"
#include "engine/Tweens.h"
#include "engine/UIImage.h"
#include "engine/World.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Vector3;

const Color kRed{200 / 255.0f, 70 / 255.0f, 70 / 255.0f, 1};
const Color kGreen{115 / 255.0f, 210 / 255.0f, 90 / 255.0f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kBurn{63 / 255.0f, 43 / 255.0f, 27 / 255.0f, 1};

// Tweens one float of the tile's block material. The tween's target is the material, which is why
// Select can stop it by passing the material's address to Kill.
engine::Tween MaterialFloat(ShowcaseTile& t, const char* property, float to, float duration) {
    return engine::DOFloat(t.block->material, *t.block, property, to, duration);
}

}  // namespace

// A scene with no blur component counts as blur off.
bool ShowcaseDirector::BlurShown() const {
    return blur != nullptr && blur->enabled();
}

void ShowcaseDirector::Start() {
    // Taken from the component, so that the first ToggleBlur reverses what is on screen.
    blurOn_ = BlurShown();
    // States that are the same whether or not things move.
    faceDown.content->SetLocalEulerAngles({0, 180, 0});
    // Goes with the half turn above: -1 while the face points away, 1 once FlipCycle has turned it
    // up.
    faceDown.block->material.SetFloat("_ReversedHorizontalAngle", -1);
    grey.block->material.SetColor("_CustomColor", kGrey);
    grey.block->material.SetFloat("_ColorMix", 1);
    grey.face->color = kGrey;
    // The stone look comes from swapping the block's picture, so the face on top of it has to be
    // hidden.
    immobile.block->material.SetTexture("_MainTex",
                                        {engine::TileArt::kCollection, engine::TileArt::kImmobile});
    immobile.face->gameObject()->SetActive(false);
    locked.animator->SetEnabled(true);
    locked.animator->SetTrigger("ShowLock");
    unlocking.decoration->SetActive(true);
    unlocking.face->gameObject()->SetActive(false);
    unlocking.animator->SetEnabled(true);
    unlocking.animator->SetTrigger("Unlocking");
    if (still) {
        ShowStill();
    } else {
        StartLoops();
    }
}

void ShowcaseDirector::ShowStill() {
    // Each effect at a telling moment.
    const float angles[] = {35, 70, 120};
    // 35 and 70 degrees still show the front; 120 is past edge-on (90), so the third tile shows
    // its back.
    for (int i = 0; i < 3; ++i)
        turning[i].content->SetLocalEulerAngles({0, angles[i], 0});
    highlighted.block->material.SetFloat("_HighlightTexVal", 1);
    hint.block->material.SetColor("_CustomColor", kGreen);
    hint.block->material.SetFloat("_ColorMix", 1);
    hint.face->color = kGreen;
    burning.block->material.SetColor("_CustomColor", kBurn);
    // Part of the way through BurnCycle, which takes both _ColorMix and _Level from 0 to 1.
    burning.block->material.SetFloat("_ColorMix", 0.6f);
    burning.block->material.SetFloat("_Level", 0.45f);
    burning.face->color = {kBurn.r, kBurn.g, kBurn.b, 0.35f};
    shaking.object->transform()->SetLocalEulerAngles({0, 0, 4});
    shaking.block->material.SetColor("_CustomColor", kRed);
    shaking.block->material.SetFloat("_ColorMix", 0.7f);
    shaking.face->color = kRed;
    // The clips show their first pose at once and then hold.
    locked.animator->Advance(1);
    unlocking.animator->Advance(0.4f);
    // Speed 0 holds the clip at the pose just reached, or it would play on in a still picture.
    unlocking.animator->speed = 0;
}

void ShowcaseDirector::StartLoops() {
    // The tiles start at 0, 40 and 80 degrees and take 3, 4 and 5 seconds a turn, so they keep
    // drifting out of step. The target is the start plus 360, the same orientation, so it needs
    // the Full mode to turn at all. Linear easing hides the seam between laps.
    for (int i = 0; i < 3; ++i) {
        engine::Transform& content = *turning[i].content;
        content.SetLocalEulerAngles({0, 40.0f * static_cast<float>(i), 0});
        engine::DOLocalRotate(content, {0, 40.0f * static_cast<float>(i) + 360, 0}, 3.0f + i,
                              engine::RotateMode::Full)
            .SetEase(Ease::Linear)
            .SetLoops(-1);
    }
    MaterialFloat(highlighted, "_HighlightTexVal", 1, 0.9f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // The colour is set once and stays; only its share in the mix swings.
    hint.block->material.SetColor("_CustomColor", kGreen);
    MaterialFloat(hint, "_ColorMix", 1, 1.2f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // The face is a plain sprite without a mix value, so its own colour is tweened, with the
    // block's 1.2 seconds and easing to stay in step.
    engine::DOColor(*hint.face, kGreen, 1.2f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    // Runs on its own 20 seconds and has no link to clock_.
    if (timeFill != nullptr) {
        engine::DOFillAmount(*timeFill, 0, 20).SetEase(Ease::Linear).SetLoops(-1);
    }
    // Each of these loops for ever except StartUnlocking, which ends after its one adjustment.
    StartRoutine(BurnCycle());
    StartRoutine(FlipCycle());
    StartRoutine(ShakeCycle());
    StartRoutine(LockCycle());
    StartRoutine(BurstCycle());
    StartRoutine(StartUnlocking());
}

// Dragon breath and its undo, over and over.
engine::Routine ShowcaseDirector::BurnCycle() {
    ShowcaseTile& t = burning;
    engine::Sprite& face = *t.face;
    engine::Sprite& shadow = *t.shadow;
    // One lap takes 1 + 3.2 + 2.8 = 7 seconds. Nothing waits for the tweens themselves, so each
    // pause must outlast the tweens started before it.
    while (true) {
        co_await engine::wait::seconds(1.0f);
        t.block->material.SetColor("_CustomColor", kBurn);
        engine::DOColor(face, kBurn, 2.5f);
        // kBurn has an alpha of 1, so the colour tween above heads for a visible face; switching
        // the object off keeps it hidden after the fade.
        engine::DOFade(face, 0, 0.75f).OnComplete([&face] { face.gameObject()->SetActive(false); });
        engine::DOFade(shadow, 0, 2);
        MaterialFloat(t, "_ColorMix", 1, 2.5f);
        MaterialFloat(t, "_Level", 1, 1.5f).SetDelay(0.8f);
        // Longer than the slowest tween above (2.5 seconds; the level ends at 0.8 + 1.5 = 2.3), so
        // the undo starts from settled values.
        co_await engine::wait::seconds(3.2f);
        // Made transparent before it is switched on again, so the face does not flash up.
        face.color = {kBurn.r, kBurn.g, kBurn.b, 0};
        face.gameObject()->SetActive(true);
        engine::DOColor(face, {1, 1, 1, 0}, 2.5f);
        // Starts late, so that the block is restored first: 1.75 + 0.75 = 2.5, the moment the
        // colour is back to white.
        engine::DOFade(face, 1, 0.75f).SetDelay(1.75f);
        engine::DOFade(shadow, 1, 2).SetDelay(0.5f);
        MaterialFloat(t, "_ColorMix", 0, 2.5f);
        MaterialFloat(t, "_Level", 0, 1.5f);
        co_await engine::wait::seconds(2.8f);
    }
}

// A face-down tile turns up and down again, with the hop towards the viewer.
engine::Routine ShowcaseDirector::FlipCycle() {
    ShowcaseTile& t = faceDown;
    engine::Transform& tile = *t.object->transform();
    bool up = false;
    while (true) {
        co_await engine::wait::seconds(1.4f);
        up = !up;
        // The hop grows with the tile: at a scale of 0.58 it is 0.29 units.
        const float scale = tile.localScale().x;
        // Two relative moves that cancel out, so the tile lands at the depth it left. Together
        // they take 0.2 seconds, as long as the turn below.
        engine::Sequence hop = engine::Tweens::NewSequence(engine::Tweens::On(tile));
        hop.Append(
            engine::DOLocalMoveZ(tile, -0.5f * scale, 0.1f).SetRelative().SetEase(Ease::InOutQuad));
        hop.Append(
            engine::DOLocalMoveZ(tile, 0.5f * scale, 0.1f).SetRelative().SetEase(Ease::InOutQuad));
        engine::DOLocalRotate(*t.content, {0, up ? 0.0f : 180.0f, 0}, 0.2f);
        MaterialFloat(t, "_ReversedHorizontalAngle", up ? 1.0f : -1.0f, 0.2f);
    }
}

// The refusal shake of a tile that is not free.
engine::Routine ShowcaseDirector::ShakeCycle() {
    ShowcaseTile& t = shaking;
    engine::Transform& tile = *t.object->transform();
    while (true) {
        co_await engine::wait::seconds(1.8f);
        t.block->material.SetColor("_CustomColor", kRed);
        // Tint in for 0.2 and out for 0.4 seconds: 0.6 in all, the length of the punches below.
        // The next shake comes after 1.8, when everything is at rest again.
        engine::Sequence mix =
            engine::Tweens::NewSequence(engine::Tweens::On(t.block->material, *t.block));
        mix.Append(MaterialFloat(t, "_ColorMix", 0.7f, 0.2f).SetEase(Ease::InOutQuad));
        mix.Append(MaterialFloat(t, "_ColorMix", 0, 0.4f).SetEase(Ease::InOutQuad));
        engine::Sequence colour = engine::Tweens::NewSequence(engine::Tweens::On(*t.face));
        colour.Append(engine::DOColor(*t.face, kRed, 0.2f).SetEase(Ease::InOutQuad));
        colour.Append(engine::DOColor(*t.face, Color::white(), 0.4f).SetEase(Ease::InOutQuad));
        engine::DOPunchRotation(tile, {0, 0, 8}, 0.6f, 12, 1);
        // Makes the punch 5% of the tile's own size, whatever its scale.
        const float s = tile.localScale().x;
        engine::DOPunchScale(tile, {-0.05f * s, -0.05f * s, 0}, 0.6f, 6, 1);
    }
}

// Start has already shown the lock, so a lap begins by hiding it: 2.5 seconds shown, 1.2 hidden.
engine::Routine ShowcaseDirector::LockCycle() {
    while (true) {
        co_await engine::wait::seconds(2.5f);
        locked.animator->SetTrigger("HideLock");
        co_await engine::wait::seconds(1.2f);
        locked.animator->SetTrigger("ShowLock");
    }
}

engine::Routine ShowcaseDirector::BurstCycle() {
    while (true) {
        co_await engine::wait::seconds(2.2f);
        Burst();
    }
}

// An unlocking tile's loop starts at a random phase.
engine::Routine ShowcaseDirector::StartUnlocking() {
    // A high speed for a tenth of a second skips ahead: at 300 the clip moves on by about 30
    // seconds, then plays normally.
    unlocking.animator->speed = static_cast<float>(engine::Random::Range(0, 500));
    co_await engine::wait::seconds(0.1f);
    unlocking.animator->speed = 1;
}

void ShowcaseDirector::ToggleBlur() {
    if (blur == nullptr) return;
    // Stops a fade still under way, so that two tweens do not both write the strength and an
    // unfinished switch-off cannot disable a blur just switched on again.
    world()->tweens().Kill(blur);
    engine::BlurEffect* b = blur;
    // The wanted state is kept apart from enabled(), because the component stays enabled while it
    // fades out.
    blurOn_ = !blurOn_;
    if (blurOn_) {
        b->SetEnabled(true);
        engine::Tweens::FromTo<int>(
            engine::Tweens::On(*b), [b](int v) { b->strength = v; }, 1, 3, 0.05f);
    } else {
        // Disabled only at the end of the fade; doing it at once would cut the fade off.
        engine::Tweens::FromTo<int>(
            engine::Tweens::On(*b), [b](int v) { b->strength = v; }, 3, 1, 0.05f)
            .OnComplete([b] { b->SetEnabled(false); });
    }
}

void ShowcaseDirector::Burst() {
    // With no tiles to pick from, the burst goes off at a fixed point.
    if (board.empty()) {
        BurstAt({0, 0, -2}, 40);
        return;
    }
    // Range must leave out its upper end here, since board.size() is one past the last tile.
    const auto index =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(board.size())));
    BurstAt(board[index].object->transform()->position(), 40);
}

void ShowcaseDirector::BurstAt(Vector3 at, int count) {
    if (particles == nullptr) return;
    // In front of every tile.
    particles->transform()->SetPosition({at.x, at.y, at.z - 2});
    particles->Emit(count);
}

void ShowcaseDirector::Select(ShowcaseTile* tile) {
    // A second tile with the same face is a pair: the match chime instead of the click.
    if (AM::i != nullptr && tile != nullptr) {
        // Worked out before selected_ changes below. A pair changes only the sound: both tiles
        // stay on the board.
        const bool pair = selected_ != nullptr && tile != selected_ &&
                          selected_->face->spriteId == tile->face->spriteId;
        AM::i->PlaySound(pair ? S::MATCHED : S::TILE_SELECT, 1);
    }
    if (selected_ != nullptr) {
        // A quick second tap can come while the highlight is still rising; that tween must stop
        // before the one back to 0 starts.
        world()->tweens().Kill(&selected_->block->material);
        MaterialFloat(*selected_, "_HighlightTexVal", 0, 0.1f);
    }
    // Tapping the selected tile lets it go. Its highlight is already fading, and no points are
    // given.
    if (tile == selected_) {
        selected_ = nullptr;
        return;
    }
    // Points into the board vector, so the vector must not grow or shrink while a tile is
    // selected.
    selected_ = tile;
    if (tile == nullptr) return;
    MaterialFloat(*tile, "_HighlightTexVal", 1, 0.2f).SetEase(Ease::InOutSine);
    BurstAt(tile->object->transform()->position(), 16);
    score_ += 10;
    if (scoreLabel != nullptr) scoreLabel->text = "Score: " + std::to_string(score_);
}

void ShowcaseDirector::TapAt(engine::Vector2 screen) {
    if (camera == nullptr) return;
    const auto hit = world()->physics().Raycast(camera->ScreenPointToRay(screen),
                                                camera->farClipPlane, camera->cullingMask);
    if (!hit) return;
    // Only board tiles can be selected; a hit on anything else falls through without effect.
    for (ShowcaseTile& t : board) {
        if (t.object == hit->gameObject()) {
            Select(&t);
            return;
        }
    }
}

void ShowcaseDirector::Update() {
    engine::World& w = *world();
    const engine::Input& input = w.input();
    if (!still) {
        clock_ += w.time().deltaTime();
        const int seconds = static_cast<int>(clock_);
        // The label is rewritten once a second, not once a frame. shownSeconds_ starts at -1, so
        // 00:00 is written too.
        if (seconds != shownSeconds_ && timeLabel != nullptr) {
            shownSeconds_ = seconds;
            char text[16];
            // Minutes wrap at 100 to keep two digits: 3725 seconds give 62:05, and 6000 give
            // 00:00.
            std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60 % 100, seconds % 60);
            timeLabel->text = text;
        }
    }
    // Taps on the HUD's buttons are theirs; the others go to the board.
    if (input.GetMouseButtonDown(0) &&
        engine::ClickDispatcher::TargetAt(w, input.mousePosition()) == nullptr) {
        TapAt(input.mousePosition());
    }
    if (camera != nullptr) {
        if (input.GetMouseButton(1) || input.GetMouseButton(2)) {
            // orthographicSize is half the view's height, so a size of 5 in a window 1000 pixels
            // high gives 0.01 units per pixel. The max avoids dividing by zero.
            const float perPixel = 2 * camera->orthographicSize / std::max(1, w.screen().height());
            const engine::Vector2 d = input.mousePositionDelta();
            // The camera moves against the pointer, so the board appears to follow it.
            camera->transform()->Translate({-d.x * perPixel, -d.y * perPixel, 0});
        }
        const float wheel = input.mouseScrollDelta().y;
        if (wheel != 0) {
            // Each wheel step multiplies the size, so zooming feels even at any distance: from 5,
            // one step gives 4.5 and one step back about 5.56.
            camera->orthographicSize =
                std::clamp(camera->orthographicSize * std::pow(0.9f, wheel), 2.0f, 12.0f);
        }
    }
    if (input.GetKeyDown(engine::KeyCode::B)) ToggleBlur();
    if (input.GetKeyDown(engine::KeyCode::Escape)) w.RequestQuit();
}
