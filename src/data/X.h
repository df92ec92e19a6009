#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/OneSave.h"
#include "data/Save.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Camera;
class KeyValueStore;
}  // namespace engine

// The app object: owns everything the player keeps between runs (settings, coins and tools,
// lesson and rate-us flags, the level record) and writes each group to the key-value store
// when it changes. A component of a persistent scene object of the loading scene; the first
// instance is kept across scene loads and reached through `i`, later copies destroy themselves.
//
// Start-up: the creation step loads or creates the settings, tools and lesson flags and counts
// the launch; the start step loads the level record and creates the entries of new levels.
class X final : public engine::Cloneable<X> {
  public:
    // First-run values: the settings and counts a new player starts with (see X.cpp).
    static constexpr std::int32_t kStartCoins = 150;
    static constexpr std::int32_t kStartToolCount = 0;
    static constexpr bool kStartSounds = true;
    static constexpr bool kStartMusic = true;
    static constexpr bool kStartClassicTileset = true;
    static constexpr bool kStartDeadEndWarning = true;
    static constexpr std::int32_t kStartSession = 0;
    // The most of coins or of one tool a store may hold; more is no result of play (a damaged
    // or edited store) and reads as the first-run value. Far enough below the 32-bit limit that
    // adding any award to a count cannot overflow it.
    static constexpr std::int32_t kMaxCount = 999'999'999;
    static constexpr std::int32_t kDefaultLuckDuration = 30;
    static constexpr std::int32_t kDefaultSmokeSeconds = 30;
    // The game's package identifier in the store; a placeholder until the game is published.
    static constexpr std::string_view kDefaultStorePackageId = "org.example.mahjong";
    static constexpr std::string_view kStoreLinkPrefix = "market://details?id=";
    static constexpr int kSessionsBetweenPromptsWhenRated = 20;
    static constexpr float kGameCameraHeight = 10;

    static X* i;

    bool TUTORIAL = false;  // kept for the record's layout; nothing uses it
    bool firstTutorialMenu = false;
    bool firstTutorial = false;
    bool secondTutorialMenu = false;
    bool secondTutorial = false;
    bool thirdTutorialMenu = false;
    bool thirdTutorial = false;
    bool fourthTutorial = false;
    bool fifthTutorial = false;
    bool sixthTutorial = false;
    bool seventhTutorial = false;
    // The game scene's camera while that scene is open; empty once the scene has gone.
    engine::Weak<engine::Camera> gameCamera;
    float cameraHeight = 0;
    float cameraWidth = 0;
    std::int32_t coins = kStartCoins;
    std::int32_t undoCount = kStartToolCount;
    std::int32_t shuffleCount = kStartToolCount;
    std::int32_t hintCount = kStartToolCount;
    std::int32_t dragonCount = kStartToolCount;
    std::int32_t smokeCount = kStartToolCount;
    std::int32_t luckCount = kStartToolCount;
    std::int32_t luckDuration = kDefaultLuckDuration;  // seconds
    std::int32_t smokeSeconds = kDefaultSmokeSeconds;  // seconds
    bool sounds = kStartSounds;
    bool music = kStartMusic;
    bool classicTileset = kStartClassicTileset;
    // The game says when the board can no longer be cleared (the pause panel's switch).
    bool deadEndWarning = kStartDeadEndWarning;
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    bool showRateUs = false;
    bool rated = false;
    bool inShop = false;
    std::int32_t session = kStartSession;
    // The level record; made by the start step (or by the first GetSave before it).
    std::optional<Save> _save;

    // --- settings, filled in by the scene builder before the creation step ---
    // The store to use; when none is given the app object opens the player's store on disk.
    engine::KeyValueStore* store = nullptr;
    std::string storePackageId{kDefaultStorePackageId};
    // Whether the platform has an app that opens store links. Without one the store link opens
    // nothing and the rate-us prompt would wait for a return that never comes, so the prompt is
    // only offered where a store exists (phones); desktop builds leave it off.
    bool storeAvailable = kStoreAvailableByDefault;
    // The number of level files; the level loader's count unless a test sets another.
    std::function<std::int32_t()> countLevelFiles;
    // Sets the game's language; runs before the stored data is loaded.
    std::function<void()> setUpLanguage;
    // The game's log channel for state lines and errors (the facade discards them); empty
    // hooks discard as well.
    std::function<void(std::string_view)> logState;
    std::function<void(std::string_view)> logError;

    X() = default;
    X(const X& other) = default;

    // Settings: "sounds", "music", "tileset", "deadEndWarning".
    void SaveMinimal();
    void LoadMinimal();
    // Coins and the six tool counts: "Save_tls". A negative count in memory is stored as 0.
    void SaveTools();
    void LoadTools();
    // The three menu and seven game lesson flags.
    void SaveTutorial();
    void LoadTutorial();
    // "rated", "inShop", "session".
    void SaveRateUs();
    void LoadRateUs();
    // Sets showRateUs when the prompt is due (see X.cpp).
    void CheckRateUs();

    // Stores one level result; the caller has already decided what is best.
    void SaveLevel(const OneSave& level);
    // Makes `save`'s values the current record and stores it.
    void SaveFull(const Save& save);
    void SaveFull();
    void LoadFull();
    // Reloads the record from the store, dropping unsaved changes, and returns it.
    Save& GetSave();
    // Asks the menu controller on "Managers" to open the level prompt for the level.
    void LoadLevel(std::int32_t lvlID);

    // "market://details?id=" + the package identifier.
    std::string StoreLink() const;

    // The store in use (valid from the creation step on).
    engine::KeyValueStore& Store() const { return *store; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
#if defined(__ANDROID__)
    static constexpr bool kStoreAvailableByDefault = true;
#else
    static constexpr bool kStoreAvailableByDefault = false;
#endif

    // The seven counts of "Save_tls", in their stored order.
    std::array<std::int32_t*, 7> ToolCounts();
    void OpenStore();
    void LoadOrCreateFirstHalf();
    void CountLaunch();
    void LoadLevelRecord();
    void OnActiveSceneChanged(int oldIndex, int newIndex);
    void Flush();
    Save& Record();
    void State(std::string_view line) const;
    void Error(std::string_view line) const;

    std::shared_ptr<engine::KeyValueStore> ownedStore_;
    int sceneSubscription_ = 0;
};
