#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/X.h"
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "menu/MenuLessons.h"

namespace engine {
class Camera;
class GameObject;
class Label;
class Sprite;
}  // namespace engine

// The three lessons of the level map: the map around the button of level 1, 2 or 3 dims, a
// ring lights up over the button, an arrow bobs beside it and a text panel rises from below. A
// lesson counts as seen (and is stored) the moment it starts to show; it stays until the menu
// controller hides it.
class TutorialMenu final : public engine::Cloneable<TutorialMenu>, public MenuLessons {
  public:
    static constexpr engine::Color kRingHidden{1, 1, 1, 0};
    static constexpr engine::Color kRingShown{1, 1, 1, 1};
    static constexpr engine::Color kOverlayHidden{0, 0.08235294f, 0, 0};
    static constexpr engine::Color kOverlayShown{0, 0.08235294f, 0, 0.5f};
    static constexpr engine::Vector3 kPanelRest{0, -2.5f, 0};
    static constexpr float kFadeSeconds = 0.25f;
    static constexpr float kRiseDelay = 0.15f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.3f;
    // The arrow's back-and-forth: this far to the right and back (as arrowCurve shapes it).
    static constexpr float kArrowTravel = 0.15f;
    static constexpr float kArrowLoopSeconds = 2;

    // --- scene settings ---
    engine::Camera* _camMoving = nullptr;
    engine::Camera* _camStatic = nullptr;
    engine::GameObject* circle = nullptr;
    engine::Sprite* sprCircle = nullptr;
    std::vector<engine::Sprite*> sprAroundCircle;
    engine::GameObject* arrow = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Label* txtPanel = nullptr;
    engine::AnimationCurve arrowCurve;
    engine::GameObject* firstLevel = nullptr;
    engine::GameObject* secondLevel = nullptr;
    engine::GameObject* thirdLevel = nullptr;

    void ShowFirstLevelTutorial(std::function<void()> onComplete) override;
    void ShowSecondLevelTutorial(std::function<void()> onComplete) override;
    void ShowThirdLevelTutorial(std::function<void()> onComplete) override;
    void HideTutorial(std::function<void()> onComplete) override;
    bool tutorialActive() const override { return tutorialActive_; }

  protected:
    // The rest state is set when the object first comes on, which is the moment the menu
    // controller is about to show a lesson: a later start step would undo the show.
    void Awake() override;
    // A window that changes shape under a lesson moves the button on screen: the ring follows.
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void ShowLesson(engine::GameObject* target, const char* textKey, bool X::*seen,
                    std::function<void()> onComplete);
    void PlaceRingOver(const engine::GameObject& target);
    void StartArrowMotion();

    bool tutorialActive_ = false;
    // The button the ring was placed over, and the screen it was placed on.
    engine::GameObject* target_ = nullptr;
    int placedWidth_ = 0, placedHeight_ = 0;
};
