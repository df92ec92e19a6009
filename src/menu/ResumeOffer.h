#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "ui/PanelKeys.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class FocusRing;
class MenuManager;
struct PuzzleLevel;

// The offer to continue a level left unfinished in an earlier run: when the menu starts with a
// saved level in the store, a panel asks whether to continue it (the game scene then rebuilds
// it) or to discard it. A saved level that no longer matches its level file is dropped with a
// log line instead of offered.
class ResumeOffer final : public engine::Cloneable<ResumeOffer> {
  public:
    // --- scene settings ---
    MenuManager* menu = nullptr;
    // Shown while the offer waits for an answer.
    engine::GameObject* panel = nullptr;
    engine::Label* txtQuestion = nullptr;
    engine::Label* txtContinue = nullptr;
    engine::Label* txtDiscard = nullptr;
    // The two answers, for the keyboard: Enter continues; the ring walks between them.
    engine::GameObject* btnContinue = nullptr;
    engine::GameObject* btnDiscard = nullptr;
    FocusRing* focusRing = nullptr;
    // Where the chosen level is kept for the game scene.
    std::int32_t* selectedLevel = nullptr;
    // Loads a level file by id; the packaged level files when not set.
    std::function<std::optional<PuzzleLevel>(std::int32_t)> fileHandler;

    // --- bound to the buttons ---
    void ContinueClicked();
    void DiscardClicked();

    // The level on offer, while the panel is up.
    std::optional<std::int32_t> offeredLevel() const { return offered_; }

  protected:
    void Start() override;
    void Update() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void Close();

    std::optional<std::int32_t> offered_;
    PanelKeys keys_;
};
