#include "data/X.h"

#include <array>
#include <limits>
#include <string>

#include "base/PlatformLog.h"
#include "base/SceneIndex.h"
#include "board/PuzzleLevelFileHandler.h"
#include "data/IntArray.h"
#include "data/LevelOpener.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/SingleInstance.h"
#include "engine/SqliteKeyValueStore.h"
#include "engine/World.h"

// First-run values, chosen for a new player:
// - sounds, music and the classic tile theme on;
// - 150 coins and no tools: each lesson hands out the tool it teaches (and resets its count to
//   1 whatever the player held), so a starting stock of tools would be wiped; 150 coins buy any
//   one of the three tools the shop offers after the first lesson (hint 50, undo 100, lucky
//   charm 150), or a hint and an undo;
// - the lucky charm and the smoke bomb last 30 s;
// - no rate-us prompt until the launch counter asks for one.
X* X::i = nullptr;

namespace {

constexpr int kTargetFrameRate = 60;
constexpr const char* kSoundsKey = "sounds";
constexpr const char* kMusicKey = "music";
constexpr const char* kTilesetKey = "tileset";
constexpr const char* kDeadEndKey = "deadEndWarning";
constexpr const char* kToolsKey = "Save_tls";
constexpr const char* kRatedKey = "rated";
constexpr const char* kInShopKey = "inShop";
constexpr const char* kSessionKey = "session";
constexpr const char* kGameCameraPath = "Cameras/GameCamera";
// The counts of "Save_tls" in their stored order, as the log names them.
constexpr const char* kToolNames[] = {"coins",         "undo",       "shuffle",    "hint",
                                      "dragon breath", "smoke bomb", "lucky charm"};

// Lesson flags by key, in the order of the record.
struct TutorialKey {
    const char* key;
    bool X::*flag;
};
constexpr std::array<TutorialKey, 10> kTutorialKeys{{
    {"tut1menu", &X::firstTutorialMenu},
    {"tutorial1", &X::firstTutorial},
    {"tut2menu", &X::secondTutorialMenu},
    {"tutorial2", &X::secondTutorial},
    {"tut3menu", &X::thirdTutorialMenu},
    {"tutorial3", &X::thirdTutorial},
    {"tutorial4", &X::fourthTutorial},
    {"tutorial5", &X::fifthTutorial},
    {"tutorial6", &X::sixthTutorial},
    {"tutorial7", &X::seventhTutorial},
}};

enum class StoredKind { kAbsent, kInteger, kOther };

StoredKind KindOf(const engine::KeyValueStore& store, const char* key) {
    if (!store.HasKey(key)) return StoredKind::kAbsent;
    // GetInt gives its default for a value of the other kind, so two defaults tell them apart.
    return store.GetInt(key, 0) == store.GetInt(key, 1) ? StoredKind::kInteger : StoredKind::kOther;
}

void ReportFirstRunValue(const char* key, const std::string& problem, std::int32_t firstRun) {
    engine::PlatformLog::Write("Player data: \"" + std::string(key) + "\" " + problem +
                               "; it reads as the first-run value " + std::to_string(firstRun));
}

// Flags are stored as 1 and 0; any other stored integer reads as false. A missing key (a
// damaged store) keeps the value in memory; a value of the wrong kind (text) reads as the
// first-run value.
bool ReadFlag(const engine::KeyValueStore& store, const char* key, bool current, bool firstRun) {
    switch (KindOf(store, key)) {
        case StoredKind::kAbsent:
            return current;
        case StoredKind::kOther:
            ReportFirstRunValue(key, "holds text instead of a flag", firstRun ? 1 : 0);
            return firstRun;
        case StoredKind::kInteger:
            break;
    }
    return store.GetInt(key, 0) == 1;
}

// A counter that only grows; text or a negative value reads as the first-run value.
std::int32_t ReadCounter(const engine::KeyValueStore& store, const char* key, std::int32_t current,
                         std::int32_t firstRun) {
    switch (KindOf(store, key)) {
        case StoredKind::kAbsent:
            return current;
        case StoredKind::kOther:
            ReportFirstRunValue(key, "holds text instead of a number", firstRun);
            return firstRun;
        case StoredKind::kInteger:
            break;
    }
    const std::int32_t value = store.GetInt(key, firstRun);
    if (value < 0) {
        ReportFirstRunValue(key, "holds the negative count " + std::to_string(value), firstRun);
        return firstRun;
    }
    return value;
}

void WriteFlag(engine::KeyValueStore& store, const char* key, bool value) {
    store.SetInt(key, value ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- life

void X::Awake() {
    if (!engine::KeepFirstInstance(i, *this)) return;
    world()->time().SetTargetFrameRate(kTargetFrameRate);
    world()->input().SetMultiTouchEnabled(true);
    sceneSubscription_ = world()->scenes().SubscribeActiveSceneChanged(
        [this](int oldIndex, int newIndex) { OnActiveSceneChanged(oldIndex, newIndex); });
    if (setUpLanguage) setUpLanguage();
    OpenStore();
    LoadOrCreateFirstHalf();
    CountLaunch();
}

void X::Start() {
    if (i != this) return;
    LoadLevelRecord();
}

void X::OnDestroy() {
    if (i != this) return;  // a later copy: it never subscribed
    world()->scenes().UnsubscribeActiveSceneChanged(sceneSubscription_);
    engine::ReleaseInstance(i, *this);
}

void X::OpenStore() {
    if (store) return;
    ownedStore_ = std::make_shared<engine::SqliteKeyValueStore>();
    store = ownedStore_.get();
}

void X::LoadOrCreateFirstHalf() {
    if (store->HasKey(kSoundsKey)) {
        LoadMinimal();
    } else {
        SaveMinimal();
    }
    if (store->HasKey(kToolsKey)) {
        LoadTools();
    } else {
        SaveTools();
    }
    if (store->HasKey(kTutorialKeys[0].key)) {
        LoadTutorial();
    } else {
        SaveTutorial();
    }
}

// One session per launch. The rate-us keys are read back first: without that a player who has
// rated (or been sent to the store) would be asked again after every restart. The prompt is
// then decided once, for this launch. The counter stops at the largest value it can hold.
void X::CountLaunch() {
    LoadRateUs();
    if (session < std::numeric_limits<std::int32_t>::max()) ++session;
    SaveRateUs();
    CheckRateUs();
}

void X::LoadLevelRecord() {
    _save.emplace(*store);
    Save& save = *_save;
    save.LoadAll();
    const std::int32_t files =
        countLevelFiles ? countLevelFiles() : PuzzleLevelFileHandler::CountLevelFiles();
    const auto have = static_cast<std::int32_t>(save.levels.size());
    if (have < files) {
        Error("Some saves are missing, creating " + std::to_string(files - have) + " more saves");
        for (std::int32_t id = have; id < files; ++id)
            save.levels.emplace_back(id, 0, 0, 0);
        save.SaveAll();
        // New entries are flushed with the record so that the store holds the full table.
        Flush();
    }
}

// The game scene sizes its board from cameraHeight and cameraWidth. A remembered camera went
// away with its scene when a level is restarted, so the new scene's camera is found then.
void X::OnActiveSceneChanged(int /*oldIndex*/, int newIndex) {
    State("Active scene changed");
    if (newIndex == kGameSceneIndex) {
        if (!gameCamera) {
            engine::GameObject* object = world()->Find(kGameCameraPath);
            gameCamera.Reset(object ? object->GetComponent<engine::Camera>() : nullptr);
        }
        if (engine::Camera* camera = gameCamera.get()) {
            cameraHeight = kGameCameraHeight;
            cameraWidth = camera->aspect() * kGameCameraHeight;
        } else {
            Error(std::string("No game camera at ") + kGameCameraPath);
        }
    } else if (newIndex == kMenuSceneIndex) {
        gameCamera.Reset();
    }
}

// ---------------------------------------------------------------- groups

void X::SaveMinimal() {
    WriteFlag(*store, kSoundsKey, sounds);
    WriteFlag(*store, kMusicKey, music);
    WriteFlag(*store, kTilesetKey, classicTileset);
    WriteFlag(*store, kDeadEndKey, deadEndWarning);
    Flush();
}

void X::LoadMinimal() {
    sounds = ReadFlag(*store, kSoundsKey, sounds, kStartSounds);
    music = ReadFlag(*store, kMusicKey, music, kStartMusic);
    classicTileset = ReadFlag(*store, kTilesetKey, classicTileset, kStartClassicTileset);
    deadEndWarning = ReadFlag(*store, kDeadEndKey, deadEndWarning, kStartDeadEndWarning);
}

std::array<std::int32_t*, 7> X::ToolCounts() {
    return {&coins, &undoCount, &shuffleCount, &hintCount, &dragonCount, &smokeCount, &luckCount};
}

// A count below zero is a fault of whoever spent it; storing it would make it the player's.
void X::SaveTools() {
    std::array<std::int32_t, 7> tools{};
    std::string negative;
    const auto counts = ToolCounts();
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (*counts[k] < 0) {
            negative += std::string(negative.empty() ? "" : ", ") + kToolNames[k] + " " +
                        std::to_string(*counts[k]);
            *counts[k] = 0;
        }
        tools[k] = *counts[k];
    }
    if (!negative.empty()) {
        engine::PlatformLog::Write("Player data: negative counts (" + negative +
                                   ") are stored as 0");
    }
    IntArray::Write(*store, kToolsKey, tools);
    Flush();
}

// A short array (a damaged store) fills the counts it holds and leaves the others as they are;
// extra elements are ignored. A count below 0 or above kMaxCount reads as the first-run value.
void X::LoadTools() {
    const auto counts = ToolCounts();
    const auto tools = IntArray::Read(*store, kToolsKey);
    if (tools.size() < counts.size()) {
        engine::PlatformLog::Write("Player data: " + std::string(kToolsKey) + " holds " +
                                   std::to_string(tools.size()) +
                                   " of 7 counts; the others keep their values");
    }
    std::string rejected;
    for (std::size_t k = 0; k < counts.size() && k < tools.size(); ++k) {
        const std::int32_t firstRun = k == 0 ? kStartCoins : kStartToolCount;
        if (tools[k] < 0 || tools[k] > kMaxCount) {
            rejected += std::string(rejected.empty() ? "" : ", ") + kToolNames[k] + " " +
                        std::to_string(tools[k]);
            *counts[k] = firstRun;
        } else {
            *counts[k] = tools[k];
        }
    }
    if (!rejected.empty()) {
        engine::PlatformLog::Write("Player data: " + std::string(kToolsKey) +
                                   " holds counts out of range 0 to " + std::to_string(kMaxCount) +
                                   " (" + rejected + "); they read as the first-run values");
    }
}

void X::SaveTutorial() {
    for (const TutorialKey& entry : kTutorialKeys)
        WriteFlag(*store, entry.key, this->*entry.flag);
    Flush();
}

void X::LoadTutorial() {
    for (const TutorialKey& entry : kTutorialKeys)
        this->*entry.flag = ReadFlag(*store, entry.key, this->*entry.flag, false);
}

void X::SaveRateUs() {
    WriteFlag(*store, kRatedKey, rated);
    WriteFlag(*store, kInShopKey, inShop);
    store->SetInt(kSessionKey, session);
    Flush();
}

void X::LoadRateUs() {
    rated = ReadFlag(*store, kRatedKey, rated, false);
    inShop = ReadFlag(*store, kInShopKey, inShop, false);
    session = ReadCounter(*store, kSessionKey, session, kStartSession);
}

// Due every second session until the player has rated, every twentieth after that, never once
// the store page has been opened; and only where a store app can open the link.
void X::CheckRateUs() {
    if (!storeAvailable || inShop) return;
    if (rated ? session % kSessionsBetweenPromptsWhenRated == 0 : session % 2 == 0)
        showRateUs = true;
}

// ---------------------------------------------------------------- level record

Save& X::Record() {
    if (!_save) _save.emplace(*store);
    return *_save;
}

// Flushed at once: a won level's result must survive a crash right after the win.
void X::SaveLevel(const OneSave& level) {
    Save& save = Record();
    if (level.levelID < 0) {
        Error("Level result with id " + std::to_string(level.levelID) + " ignored");
        return;
    }
    // A result for a level beyond the record (a level file added during the run) grows the
    // record rather than writing past its end.
    const auto index = static_cast<std::size_t>(level.levelID);
    for (std::size_t id = save.levels.size(); id <= index; ++id)
        save.levels.emplace_back(static_cast<std::int32_t>(id), 0, 0, 0);
    if (save.levels[index].medal == 0 && level.medal != 0) ++save.acquiredMedals;
    save.levels[index] = level;
    save.SaveAll();
    Flush();
}

void X::SaveFull(const Save& save) {
    Record().AssignValues(save);
    SaveFull();
}

void X::SaveFull() {
    Record().SaveAll();
    Flush();
}

void X::LoadFull() {
    Record().LoadAll();
}

Save& X::GetSave() {
    Save& save = Record();
    save.LoadAll();
    return save;
}

void X::LoadLevel(std::int32_t lvlID) {
    State("Loading level: " + std::to_string(lvlID));
    Save& save = Record();
    if (lvlID < 0 || static_cast<std::size_t>(lvlID) >= save.levels.size()) {
        Error("No saved entry for level " + std::to_string(lvlID));
        return;
    }
    engine::GameObject* managers = world() ? world()->Find("Managers") : nullptr;
    LevelOpener* menu = managers ? managers->GetComponent<LevelOpener>() : nullptr;
    if (!menu) {
        Error("No menu controller to open level " + std::to_string(lvlID));
        return;
    }
    menu->LoadLevel(lvlID, save.levels[static_cast<std::size_t>(lvlID)]);
}

std::string X::StoreLink() const {
    return std::string(kStoreLinkPrefix) + storePackageId;
}

// ---------------------------------------------------------------- helpers

void X::Flush() {
    // The store keeps unwritten changes and retries them with the next flush; it reports the
    // failure itself.
    store->Flush();
}

void X::State(std::string_view line) const {
    if (logState) logState(line);
}

void X::Error(std::string_view line) const {
    if (logError) logError(line);
}
