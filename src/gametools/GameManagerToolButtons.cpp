// GameManager: the tool inventory (start counts, refresh, single-tool mode), the timed-tool
// routine, the info tips with their pause, the tool message step, the consumption of a tool,
// and how a pointer reaches the tips (right click or long press on a button).

#include <string>

#include "data/X.h"
#include "engine/BlurEffect.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Physics.h"
#include "engine/TransformTweens.h"
#include "engine/World.h"
#include "gametools/ToolButtonSprite.h"
#include "localization/LocalizationManager.h"
#include "play/GameManager.h"
#include "ui/SimpleAnimationPositionSprite.h"

namespace {

constexpr const char* kInfoKeys[GameManager::kToolCount] = {
    "INSTR_UNDO", "INSTR_SHUFFLE", "INSTR_HINT", "INSTR_DRAGON", "INSTR_SMOKE", "INSTR_LUCK"};
// The line under a tip that names the tool's keys (GameManager::ToolKeys binds them); tools
// without keys have none.
constexpr const char* kKeysKeys[GameManager::kToolCount] = {
    "KEYS_UNDO", "KEYS_SHUFFLE", "KEYS_HINT", nullptr, nullptr, nullptr};
// Pixels a finger may wander while its press still counts as a long press.
constexpr float kLongPressSlop = 12;

std::int32_t* StoredCount(int id) {
    if (X::i == nullptr || id < 0 || id >= GameManager::kToolCount) return nullptr;
    X& x = *X::i;
    std::int32_t* counts[] = {&x.undoCount,   &x.shuffleCount, &x.hintCount,
                              &x.dragonCount, &x.smokeCount,   &x.luckCount};
    return counts[id];
}

std::int32_t CountOf(int id) {
    const std::int32_t* count = StoredCount(id);
    return count != nullptr ? *count : 0;
}

// The blur's strength through the integers from `from` to `to`, over the tip's 0.05 s.
engine::Tween StrengthTween(engine::BlurEffect& blur, int from, int to) {
    engine::BlurEffect* b = &blur;
    return engine::Tweens::FromTo(
               engine::Tweens::On(blur), [b](int v) { b->SetStrength(v); }, from, to, 0.05f)
        .SetEase(engine::Ease::Linear);
}

}  // namespace

ToolButtonSprite* GameManager::ToolButton(int id) const {
    ToolButtonSprite* const buttons[] = {btnUndo,   btnShuffle, btnHint,
                                         btnDragon, btnSmoke,   btnLuck};
    return id >= 0 && id < kToolCount ? buttons[id] : nullptr;
}

// --- inventory ---------------------------------------------------------------------------------

void GameManager::SetStartToolCount() {
    for (int id = 0; id < kToolCount; ++id) {
        if (ToolButton(id) != nullptr) ToolButton(id)->Activate(CountOf(id));
    }
    for (engine::Transform* tip : trToolTips) {
        if (tip != nullptr) tip->SetLocalScale({0, 0, 0});
    }
}

void GameManager::RefreshToolCount() {
    for (int id = 0; id < kToolCount; ++id) {
        if (ToolButton(id) != nullptr) ToolButton(id)->RefreshCount(CountOf(id), false);
    }
}

void GameManager::DeactivateAllToolsExcept(int activeTool) {
    for (int id = 0; id < kToolCount; ++id) {
        if (ToolButton(id) != nullptr) ToolButton(id)->Deactivate();
    }
    if (ToolButton(activeTool) != nullptr) ToolButton(activeTool)->Activate(CountOf(activeTool));
}

void GameManager::ConsumeTool(int id) {
    std::int32_t* count = StoredCount(id);
    if (count == nullptr) return;
    if (*count > 0) *count -= 1;  // a count never goes below zero
    X::i->SaveTools();
    ToolButtonSprite* b = ToolButton(id);
    if (b == nullptr) return;
    b->RefreshCount(*count, true);
    if (TUTORIAL_ACTIVE) b->HideOnTutorial();
}

void GameManager::FillTools(float time, std::function<void()> onComplete) {
    StartRoutine(FillToolsRoutine(time, std::move(onComplete)));
}

// Counts running play only: the running state seen before each wait decides whether the next
// frame's time counts.
engine::Routine GameManager::FillToolsRoutine(float time, std::function<void()> onComplete) {
    float t = 0;
    while (t < time + 0.5f) {
        const bool running = GAME_RUNNING;
        co_await engine::wait::next_frame();
        if (running) t += world()->time().deltaTime();
    }
    if (onComplete) onComplete();
}

// --- the tool message ----------------------------------------------------------------------------

void GameManager::ShowToolMessage(const std::string& key, float hold) {
    for (engine::GameObject* b : {btnPopupNo, btnPopupYes, btnPopupCancel}) {
        if (b != nullptr) b->SetActive(false);
    }
    LocalizationManager& texts = LocalizationManager::i();
    if (txtPopup != nullptr) txtPopup->SetText(texts.GetText(key));
    if (txtYes != nullptr) txtYes->SetText(texts.GetText("YES"));
    if (txtNo != nullptr) txtNo->SetText(texts.GetText("NO"));
    if (txtCancel != nullptr) txtCancel->SetText(texts.GetText("CANCEL"));
    if (bottomPanel == nullptr) return;
    bottomPanel->Show(0);
    bottomPanel->Hide(hold);
}

// --- info tips -----------------------------------------------------------------------------------

void GameManager::ToolUndoInfo() {
    ShowToolInfo(0);
}
void GameManager::ToolShuffleInfo() {
    ShowToolInfo(1);
}
void GameManager::ToolHintInfo() {
    ShowToolInfo(2);
}
void GameManager::ToolDragonInfo() {
    ShowToolInfo(3);
}
void GameManager::ToolSmokeInfo() {
    ShowToolInfo(4);
}
void GameManager::ToolLuckInfo() {
    ShowToolInfo(5);
}

void GameManager::ShowToolInfo(int id) {
    // One tip at a time, so that every opened tip is closed by exactly one HideToolTip.
    if (tipOpen_ || id < 0 || id >= kToolCount) return;
    tipOpen_ = true;
    if (objToolBlocker != nullptr) objToolBlocker->SetActive(true);
    const auto i = static_cast<std::size_t>(id);
    if (i < txtToolTips.size() && txtToolTips[i] != nullptr) {
        LocalizationManager& texts = LocalizationManager::i();
        std::string tip = texts.GetText(kInfoKeys[id]);
        if (kKeysKeys[id] != nullptr) tip += "\n" + texts.GetText(kKeysKeys[id]);
        txtToolTips[i]->SetText(tip);
    }
    if (i < trToolTips.size() && trToolTips[i] != nullptr)
        engine::DOScale(*trToolTips[i], 1, 0.15f);
    ToolInfoPauseUnpause();
}

void GameManager::HideToolTip() {
    if (!tipOpen_) return;
    tipOpen_ = false;
    for (engine::Transform* tip : trToolTips) {
        if (tip != nullptr) engine::DOScale(*tip, 0, 0.15f);
    }
    if (objToolBlocker != nullptr) objToolBlocker->SetActive(false);
    ToolInfoPauseUnpause();
}

// An open tip stops a running game behind a blocker and a blur; its close starts the game again.
// A tip opened while the game was not running (stuck, won, loading) neither stops nor starts it:
// starting the clock under the no-moves or level-complete panel would let play run on there.
void GameManager::ToolInfoPauseUnpause() {
    engine::TweenManager& tweens = world()->tweens();
    engine::BlurEffect* blur = blurEffect;
    if (tipOpen_ && GAME_RUNNING && !tipPausedGame_) {
        GAME_RUNNING = false;
        tipPausedGame_ = true;
        if (objBlocker != nullptr) objBlocker->SetActive(true);
        if (blur == nullptr) return;
        tweens.Kill(blur);
        blur->SetEnabled(true);
        blur->SetStrength(1);
        StrengthTween(*blur, 1, 3);
        return;
    }
    if (tipOpen_ || !tipPausedGame_) return;
    tipPausedGame_ = false;
    auto resume = [this] {
        GAME_RUNNING = true;
        if (blurEffect != nullptr) blurEffect->SetEnabled(false);
        if (objBlocker != nullptr) objBlocker->SetActive(false);
        // Removals that finished while the tip was open checked nothing: the board may be won
        // or stuck by now.
        CheckIfComplete();
    };
    if (blur == nullptr) {
        resume();
        return;
    }
    tweens.Kill(blur);
    StrengthTween(*blur, 3, 1).OnComplete(resume);
}

// --- pointer reach of the tips -------------------------------------------------------------------

int GameManager::ToolUnder(engine::Vector2 screen) const {
    if (uiCamera == nullptr) return -1;
    const auto hit =
        world()->physics().Raycast(uiCamera->ScreenPointToRay(screen), uiCamera->farClipPlane,
                                   uiCamera->cullingMask & engine::Physics::kDefaultRaycastLayers);
    if (!hit) return -1;
    const engine::Vector3 p = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 10});
    for (int id = 0; id < kToolCount; ++id) {
        const ToolButtonSprite* b = ToolButton(id);
        if (b == nullptr) continue;
        if (hit->gameObject() == b->gameObject()) return id;
        // An unusable button's input area is off, so the ray reaches the tool panel behind it:
        // its tip still opens.
        const bool onPanel = hit->transform()->parent() == b->transform()->parent();
        if (onPanel && b->button != nullptr) {
            const engine::Bounds box = b->button->bounds();
            if (p.x >= box.min().x && p.x <= box.max().x && p.y >= box.min().y &&
                p.y <= box.max().y)
                return id;
        }
    }
    return -1;
}

void GameManager::ToolTipInput() {
    const engine::Input& input = world()->input();
    if (tipOpen_) {
        // A left tap closes the tip through the blocker's button; a right click anywhere too.
        pressTool_ = -1;
        if (input.GetMouseButtonDown(1)) HideToolTip();
        return;
    }
    if (input.GetMouseButtonDown(1)) {
        const int id = ToolUnder(input.mousePosition());
        if (id >= 0) ShowToolInfo(id);
        return;
    }
    const float now = world()->time().unscaledTime();
    if (input.GetMouseButtonDown(0)) {
        pressTool_ = ToolUnder(input.mousePosition());
        pressStart_ = now;
        pressAt_ = input.mousePosition();
    }
    if (pressTool_ < 0) return;
    if (!input.GetMouseButton(0) ||
        engine::Vector2::Distance(input.mousePosition(), pressAt_) > kLongPressSlop) {
        pressTool_ = -1;
        return;
    }
    // A millisecond of slack: frame times summed in floats fall just short of a whole press.
    if (now - pressStart_ < kLongPress - 0.001f) return;
    const int id = pressTool_;
    pressTool_ = -1;
    // The release lands on the tip's blocker, so the press does not also use the tool.
    ShowToolInfo(id);
}
