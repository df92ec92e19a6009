#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class X;
struct OneSave;
struct PuzzleLevel;

// The level prompt: drops in when an open level is tapped, with the level's number and goal on
// its left and the tool shop on its right. A tool is bought with one tap: the price leaves the
// coins, the count grows, both are stored at once, then a short animation plays. Tools are for
// sale only once the game lesson that introduces them has been seen.
class LevelPrompt final : public engine::Cloneable<LevelPrompt> {
  public:
    // The shop, in its order.
    enum Tool { kHint, kUndo, kLuck, kSmoke, kShuffle, kDragon, kToolCount };
    struct ShopItem {
        const char* name;
        std::int32_t price;
        bool X::*lesson;         // the game lesson that must have been seen
        std::int32_t X::*count;  // the count on the app object
        int spriteNone;          // icon while the player owns none
        int spriteOwned;         // icon while the player owns one or more
    };
    static const std::array<ShopItem, kToolCount> kShop;

    // Goal medal sprites by stored medal (0 to 3).
    static constexpr std::array<int, 4> kGoalSprites{6, 13, 14, 15};
    static constexpr const char* kPlaceholder = "[xx:xx]";

    // Resting and shown places.
    static constexpr engine::Vector3 kPanelRest{0, 14, -15};
    static constexpr float kPanelLeaveY = -14;
    static constexpr engine::Vector3 kGoalRest{0, -0.35f, -1};
    static constexpr float kGoalShownX = -4;
    static constexpr engine::Vector3 kShopRest{0, -0.35f, 0};
    static constexpr float kShopRestScaleX = 0.8f;
    static constexpr float kShopShownX = 3.25f;
    static constexpr engine::Vector3 kChestRest{-15, -4, -2};
    static constexpr float kChestShownX = -8;

    static constexpr engine::Color kOverlayRest{0, 0.2f, 0, 0};
    static constexpr engine::Color kOverlayShown{0.023529412f, 0.09019608f, 0.023529412f, 0};
    static constexpr float kOverlayAlpha = 0.78431374f;
    static constexpr engine::Color kPriceOpen{1, 1, 1, 1};
    static constexpr engine::Color kPriceClosed{0.5f, 0.5f, 0.5f, 1};

    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kTrailSeconds = 0.5f;

    // --- scene settings ---
    engine::GameObject* wholePanel = nullptr;
    engine::GameObject* goalPanel = nullptr;
    engine::GameObject* shopPanel = nullptr;
    engine::GameObject* coinChest = nullptr;
    engine::GameObject* btnPlay = nullptr;
    engine::GameObject* btnClose = nullptr;
    engine::Sprite* sprFullOverlay = nullptr;
    engine::GameObject* fullscreenBlocker = nullptr;
    engine::Sprite* sprCoinBig = nullptr;
    engine::Label* txtLevelId = nullptr;
    engine::Label* txtGoalTitle = nullptr;
    engine::Label* txtGoal = nullptr;
    engine::Label* txtCoins = nullptr;
    // By Tool.
    std::array<engine::Sprite*, kToolCount> toolIcons{};
    std::array<engine::ParticleSystem*, kToolCount> toolTrails{};
    std::array<engine::Label*, kToolCount> toolCounts{};
    std::array<engine::Label*, kToolCount> toolPrices{};
    engine::Label* txtToolsShop = nullptr;
    engine::Label* txtPlay = nullptr;
    // Where the goal, the shop and the coins rest and where they come to when shown (the
    // constants above; a tall window's layout stacks them instead).
    struct Places {
        engine::Vector3 goalRest, goalShown, shopRest, shopShown, chestRest, chestShown;
    };
    Places places{kGoalRest,  {kGoalShownX, kGoalRest.y, kGoalRest.z},
                  kShopRest,  {kShopShownX, kShopRest.y, kShopRest.z},
                  kChestRest, {kChestShownX, kChestRest.y, kChestRest.z}};
    bool startHidden = true;
    // Fully shown (the back key reads it).
    bool visible = false;
    // A purchase animation runs; further purchases are refused.
    bool BUY_BLOCKED = false;

    void SetLevelInformations(const PuzzleLevel& level, const OneSave& save);
    void UpdateNonlevelInformations(bool updateCoins);
    void Show();
    void Hide();
    void BuyHint() { Buy(kHint); }
    void BuyUndo() { Buy(kUndo); }
    void BuyLuck() { Buy(kLuck); }
    void BuySmoke() { Buy(kSmoke); }
    void BuyShuffle() { Buy(kShuffle); }
    void BuyDragon() { Buy(kDragon); }
    void Buy(Tool tool);
    // The goal, the shop and the coins where the prompt's state has them (at rest or shown);
    // false while the prompt moves, when the motion's own ends stand.
    bool PlaceParts();
    // Counts the label down from oldValue to finalValue over `time` seconds of frames.
    engine::Routine CountText(engine::Label* label, int oldValue, int finalValue, float time);

    // mm:ss with at least two digits each.
    static std::string TimeText(int minutes, int seconds);
    // Whether the player may buy the tool now.
    static bool CanBuy(const X& x, Tool tool);

  protected:
    void Start() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void ResetStuff();
    void ShowParts();
    void ShowButtons();
    void HideWhole();
    void EndPurchase(Tool tool);
};
