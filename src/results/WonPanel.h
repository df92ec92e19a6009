#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board/PuzzleLevel.h"
#include "data/OneSave.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "play/LevelResult.h"

namespace engine {
class Animator;
class GameObject;
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class GameManager;

// The level-complete panel of the game scene: decides the medal of a win, pays the award tiers
// the win newly reaches (each tier of a level once), writes the result, and shows medal, time,
// score and the awards counting up. It also carries the rate-us prompt that the next button
// can lead to. A new panel comes with every game scene, so its totals start at 0.
class WonPanel final : public engine::Cloneable<WonPanel> {
  public:
    // Award icon pictures of the "game.awards" collection, at rest and once counted, in the
    // count-up order: coins, hint, undo, lucky charm, smoke bomb, shuffle, dragon breath.
    static constexpr int kAwardCount = 7;
    static constexpr std::array<int, kAwardCount> kIconAtRest{47, 29, 26, 31, 56, 27, 30};
    static constexpr std::array<int, kAwardCount> kIconCounted{46, 23, 20, 25, 55, 21, 54};
    static constexpr const char* kIconCollection = "game.awards";
    static constexpr int kStarCount = 5;
    // The lit stars take this long in all, however many there are.
    static constexpr float kStarsSeconds = 0.8f;

    // --- scene settings ---
    engine::GameObject* wholePanel = nullptr;
    engine::GameObject* leftPanel = nullptr;
    engine::GameObject* rightPanel = nullptr;
    engine::GameObject* btnNext = nullptr;
    engine::GameObject* btnRestart = nullptr;
    engine::Sprite* sprFullOverlay = nullptr;
    engine::GameObject* fullscreenBlocker = nullptr;
    engine::Sprite* sprCoinBig = nullptr;
    engine::Animator* animCoinBig = nullptr;
    engine::Label* txtMedal = nullptr;
    engine::Label* txtTime = nullptr;
    engine::Label* txtScore = nullptr;
    engine::Label* txtNext = nullptr;
    engine::Label* txtAwardsTitle = nullptr;
    engine::GameObject* awardsReceived = nullptr;
    engine::GameObject* awardsNotReceived = nullptr;
    engine::Label* txtNoAwards = nullptr;
    engine::Label* txtCoins = nullptr;
    engine::Label* txtHint = nullptr;
    engine::Label* txtUndo = nullptr;
    engine::Label* txtLuck = nullptr;
    engine::Label* txtSmoke = nullptr;
    engine::Label* txtShuffle = nullptr;
    engine::Label* txtDragon = nullptr;
    engine::Sprite* sprAwardsCoins = nullptr;
    engine::Sprite* sprAwardsHint = nullptr;
    engine::Sprite* sprAwardsUndo = nullptr;
    engine::Sprite* sprAwardsLuck = nullptr;
    engine::Sprite* sprAwardsSmoke = nullptr;
    engine::Sprite* sprAwardsShuffle = nullptr;
    engine::Sprite* sprAwardsDragon = nullptr;
    engine::ParticleSystem* psAwardsCoins = nullptr;
    engine::ParticleSystem* psAwardsHint = nullptr;
    engine::ParticleSystem* psAwardsUndo = nullptr;
    engine::ParticleSystem* psAwardsLuck = nullptr;
    engine::ParticleSystem* psAwardsSmoke = nullptr;
    engine::ParticleSystem* psAwardsShuffle = nullptr;
    engine::ParticleSystem* psAwardsDragon = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    engine::Label* txtRateUs = nullptr;
    engine::Label* txtLikeIt = nullptr;
    std::array<engine::GameObject*, kStarCount> rateUsVisibleStars{};
    GameManager* GM = nullptr;

    // --- state ---
    bool WAS_IN_SHOP = false;
    bool SHOWING_NEXT = false;
    bool startHidden = true;
    // How far above the screen the panel (and the rate-us panel) parks, and below it the panel
    // leaves to: 14, or farther where the HUD's view reaches farther (tall windows).
    float parkDistance = 14;
    std::int32_t coin = 0, hint = 0, undo = 0, luck = 0, smoke = 0, shuffle = 0, dragon = 0;
    std::int32_t medal = 0;
    // What the win left in the save (empty until SetLevelInformations has run).
    std::optional<LevelResultOutcome> result;

    // Decides the medal of a win against the level's (raised) times, pays the tiers above the
    // stored medal `save.medal` up to it, fills the texts and writes the result.
    void SetLevelInformations(const PuzzleLevel& level, const OneSave& save, float time, int score);
    void Show();
    void Hide();
    // Puts every part at its resting place, hidden.
    void ResetStuff();
    engine::Routine ShowAwards();
    // Counts `label` up from "+oldValue" to "+finalValue" in `time` seconds of frames.
    engine::Routine CountText(engine::Label* label, int oldValue, int finalValue, float time);

    // Lays the plates out for a HUD view `viewW` across and `viewH` high below the top panel,
    // whose middle is `middleY`: side by side at their drawn size, or, where one above the other
    // lets them grow (tall windows), stacked and scaled up to fill the view. The rate-us prompt
    // grows to the view's width with them.
    void Arrange(float viewW, float viewH, float middleY);
    bool stacked() const { return place_.stacked; }

    void ShowRateUs();
    void ClickedStars(engine::GameObject* button);
    void StarsFinished();

    // "mm:ss" of whole seconds, each part at least two digits.
    static std::string TimeText(float seconds);
    // The text that names the time the next medal needs.
    static std::string NextMedalText(float tierTime);

  protected:
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // Where the plates rest folded and where the awards' plate slides out to, in the whole
    // panel's units, and the whole panel's scale.
    struct Placement {
        engine::Vector3 leftAtRest{-2.75f, -0.3f, -3};
        engine::Vector3 rightAtRest{-2.75f, -0.3f, 0};
        engine::Vector3 rightScaleAtRest{0.8f, 1, 1};
        engine::Vector3 rightShown{2, -0.3f, 0};
        float scale = 1;
        float rateUsScale = 1;
        bool stacked = false;
    };
    // The plates folded, or the awards' plate slid out (while shown).
    void PlacePlates(bool awardsOut);

    struct Award {
        std::int32_t total;
        engine::Sprite* icon;
        engine::Label* label;
        engine::ParticleSystem* particles;
        int restPicture, countedPicture;
    };
    std::array<Award, kAwardCount> Awards() const;

    void MedalComesIn();
    void MedalLanded();
    void LabelsAppear();
    void AwardsSlideOut();
    void ButtonsAppear();
    void FoldResult(std::function<void()> folded);
    void AwardCounted(const Award& award, bool isCoins);
    void BackFromStore();

    int toolSoundsPlayed_ = 0;
    Placement place_;
    bool awardsOut_ = false;
};
