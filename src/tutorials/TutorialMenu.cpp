/*
 * Shows and hides one lesson at a time over the level map. The three public show methods differ
 * just in target button, text key and stored flag, and all run through ShowLesson, which places
 * the ring, starts the tweens and stores the flag. The arrow's scale tween is the clock: its end
 * starts the bobbing and calls back on show, and switches the parts off on hide. LateUpdate keeps
 * the ring on its button when the screen size changes.
 */
#include "tutorials/TutorialMenu.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "localization/LocalizationManager.h"

using engine::Ease;
using engine::Vector3;

void TutorialMenu::Awake() {
    if (sprCircle != nullptr) sprCircle->color = kRingHidden;
    for (engine::Sprite* piece : sprAroundCircle) {
        if (piece != nullptr) piece->color = kOverlayHidden;
    }
    if (circle != nullptr) circle->SetActive(false);
    if (arrow != nullptr) {
        // Zero scale is the start of the growth to 1 in ShowLesson.
        arrow->transform()->SetLocalScale({0, 0, 0});
        arrow->SetActive(false);
    }
    if (panel != nullptr) {
        panel->transform()->SetLocalPosition(kPanelRest);
        panel->SetActive(false);
    }
}

// Links to scene objects are passed through the map, target_ among them, so that a clone refers to
// its own copies; a new link field needs a line here too.
void TutorialMenu::RemapLinks(const engine::CloneMap& map) {
    map.Remap(_camMoving);
    map.Remap(_camStatic);
    map.Remap(circle);
    map.Remap(sprCircle);
    map.Remap(sprAroundCircle);
    map.Remap(arrow);
    map.Remap(panel);
    map.Remap(txtPanel);
    map.Remap(firstLevel);
    map.Remap(secondLevel);
    map.Remap(thirdLevel);
    map.Remap(target_);
}

void TutorialMenu::LateUpdate() {
    const engine::Screen& screen = world()->screen();
    // PlaceRingOver records the size it worked with, so a resize costs one placement and an
    // unchanged screen costs none. The active flag is needed because target_ stays set after a
    // hide.
    if (!tutorialActive_ || target_ == nullptr ||
        (screen.width() == placedWidth_ && screen.height() == placedHeight_))
        return;
    PlaceRingOver(*target_);
}

void TutorialMenu::ShowFirstLevelTutorial(std::function<void()> onComplete) {
    ShowLesson(firstLevel, "TUTORIAL_1", &X::firstTutorialMenu, std::move(onComplete));
}

void TutorialMenu::ShowSecondLevelTutorial(std::function<void()> onComplete) {
    ShowLesson(secondLevel, "TUTORIAL_7", &X::secondTutorialMenu, std::move(onComplete));
}

void TutorialMenu::ShowThirdLevelTutorial(std::function<void()> onComplete) {
    ShowLesson(thirdLevel, "TUTORIAL_12", &X::thirdTutorialMenu, std::move(onComplete));
}

void TutorialMenu::ShowLesson(engine::GameObject* target, const char* textKey, bool X::*seen,
                              std::function<void()> onComplete) {
    tutorialActive_ = true;
    target_ = target;
    if (target != nullptr) PlaceRingOver(*target);
    engine::Transform* arrowTr = arrow != nullptr ? arrow->transform() : nullptr;
    if (arrowTr != nullptr) {
        // A lesson shown again over one still on screen must not add a second endless motion.
        world()->tweens().Kill(arrowTr);
        arrowTr->SetLocalScale({0, 0, 0});
    }
    // Position and text are set before the parts are switched on, so a lesson does not open with
    // the previous text or a raised panel.
    if (panel != nullptr) panel->transform()->SetLocalPosition(kPanelRest);
    if (txtPanel != nullptr) txtPanel->SetText(LocalizationManager::i().GetText(textKey));
    for (engine::GameObject* part : {circle, arrow, panel}) {
        if (part != nullptr) part->SetActive(true);
    }

    if (sprCircle != nullptr) engine::DOColor(*sprCircle, kRingShown, kFadeSeconds);
    for (engine::Sprite* piece : sprAroundCircle) {
        if (piece != nullptr) engine::DOColor(*piece, kOverlayShown, kFadeSeconds);
    }
    if (panel != nullptr) {
        engine::DOLocalMoveY(*panel->transform(), 0, kRiseSeconds)
            .SetDelay(kRiseDelay)
            .SetEase(Ease::OutBack);
    }
    if (arrowTr != nullptr) {
        // The arrow is full size 0.15 + 0.3 = 0.45 s after the call, and that is when the caller
        // hears back. The bobbing waits for the same moment.
        engine::DOScale(*arrowTr, 1, kRiseSeconds)
            .SetDelay(kRiseDelay)
            .SetEase(Ease::OutBack)
            .OnComplete([this, onComplete = std::move(onComplete)] {
                StartArrowMotion();
                if (onComplete) onComplete();
            });
    } else if (onComplete) {
        // With no arrow there is nothing to wait for, so the callback runs inside this call,
        // before the flag below is stored.
        onComplete();
    }

    // Seen as soon as it shows: a lesson cut short by leaving the app does not come again.
    if (X::i != nullptr) {
        X::i->*seen = true;
        X::i->SaveTutorial();
    }
}

// The ring sits over the button wherever the map camera has scrolled to: the button's place on
// the screen, seen through the fixed camera that draws the lesson.
void TutorialMenu::PlaceRingOver(const engine::GameObject& target) {
    if (circle == nullptr || _camMoving == nullptr || _camStatic == nullptr) return;
    placedWidth_ = world()->screen().width();
    placedHeight_ = world()->screen().height();
    // World to screen through the scrolling camera, then screen to world through the fixed one;
    // the result is turned into the ring's parent space because a local position is set. Local z
    // is forced to 0, which keeps the ring in its parent's plane.
    const Vector3 screen = _camMoving->WorldToScreenPoint(target.transform()->position());
    const Vector3 world = _camStatic->ScreenToWorldPoint({screen.x, screen.y, screen.z});
    engine::Transform* ring = circle->transform();
    const Vector3 local =
        ring->parent() != nullptr ? ring->parent()->InverseTransformPoint(world) : world;
    ring->SetLocalPosition({local.x, local.y, 0});
}

void TutorialMenu::StartArrowMotion() {
    if (arrow == nullptr) return;
    engine::Transform& t = *arrow->transform();
    // The end point is relative to where the arrow stands: from x = 1 it is 1.15. The -1 makes the
    // loop endless, so it runs until HideTutorial or a new ShowLesson kills the arrow's tweens.
    engine::DOLocalMoveX(t, t.localPosition().x + kArrowTravel, kArrowLoopSeconds)
        .SetEase(arrowCurve)
        .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialMenu::HideTutorial(std::function<void()> onComplete) {
    for (engine::Sprite* piece : sprAroundCircle) {
        if (piece != nullptr) engine::DOColor(*piece, kOverlayHidden, kFadeSeconds);
    }
    if (sprCircle != nullptr) engine::DOColor(*sprCircle, kRingHidden, kFadeSeconds);
    if (panel != nullptr) engine::DOLocalMoveY(*panel->transform(), kPanelRest.y, kHideSeconds);
    // Runs once the arrow has shrunk, after 0.3 s. The fades take 0.25 s and the panel's drop 0.3
    // s, so they have their time before the parts go off. Until then tutorialActive() still
    // returns true.
    auto hidden = [this, onComplete = std::move(onComplete)] {
        for (engine::GameObject* part : {circle, arrow, panel}) {
            if (part != nullptr) part->SetActive(false);
        }
        tutorialActive_ = false;
        if (onComplete) onComplete();
    };
    // Without an arrow no tween marks the end, so the parts go off and the callback runs at once.
    if (arrow == nullptr) {
        hidden();
        return;
    }
    engine::Transform& t = *arrow->transform();
    // Ends the endless bobbing, and a growth still under way, which would otherwise compete with
    // the shrinking.
    world()->tweens().Kill(&t);
    engine::DOScale(t, 0, kHideSeconds).OnComplete(std::move(hidden));
}
