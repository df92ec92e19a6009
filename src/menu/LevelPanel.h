#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

class LevelSelectionButton;
class Save;

// One set of nine levels on the level map. Each menu build lays it out from the stored record:
// which buttons are open, their medals, where the selector goes, and whether the set is still
// closed behind an overlay that names the medals missing. A closed set opens by itself once the
// player holds a medal on every level of the sets before it.
class LevelPanel final : public engine::Cloneable<LevelPanel> {
  public:
    static constexpr int kLevelsPerSet = 9;
    static constexpr float kCaptionSeconds = 0.25f;
    // Where the caption panel slides to: closed sets, open sets in English and Italian (their
    // captions are shorter), open sets in the other languages.
    static constexpr float kClosedCaptionY = -5.7f;
    static constexpr float kShortCaptionY = -5.15f;
    static constexpr float kCaptionY = -5.5f;
    static constexpr float kCaptionMaxFontSize = 3.6f;

    // --- scene settings ---
    std::vector<LevelSelectionButton*> levels;
    engine::GameObject* levelOverlay = nullptr;
    engine::GameObject* infoPanel = nullptr;
    engine::Label* txtLevelInfo = nullptr;

    // Open levels of this set counted from its first (more than nine for earlier sets).
    std::int32_t lastUnlockedLevel = 0;
    std::int32_t thisPanelID = 0;
    std::int32_t levelsWithMedals = 0;

    // Lays the set out; `unlockLevel` plays the unlock animation on the last open level when it
    // is in this set.
    void SetPanel(int panelID, bool unlockLevel);

    // The caption of a closed set that still needs `need` medals, and of open set `panelID`.
    static std::string MedalsNeededText(int need);
    static std::string SetCaption(int panelID);

  protected:
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    void Caption(const std::string& text, float y, bool open);
};
