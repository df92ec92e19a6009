#pragma once

#include <memory>

#include "base/SceneIndex.h"
#include "engine/Component.h"
#include "engine/SceneManager.h"

namespace engine {
class SlicedSprite;
}

// Driver of the loading scene: loads the menu scene in the background and lets two bars grow
// with the load's progress. The bars and maxWidth are set by the scene.
class FirstSceneLoading final : public engine::Cloneable<FirstSceneLoading> {
  public:
    static constexpr float kStartWidth = 10;
    static constexpr float kBarHeight = 30;
    static constexpr float kDefaultMaxWidth = 750;
    // The progress a background load reports once the scene is loaded and about to be
    // activated; the bars are full at that moment.
    static constexpr float kLoadedProgress = 0.9f;

    engine::SlicedSprite* progressBar = nullptr;
    engine::SlicedSprite* progressBar2 = nullptr;
    // The load of the menu scene, once started.
    std::shared_ptr<engine::AsyncOperation> async;
    float maxWidth = kDefaultMaxWidth;
    // The scene loaded behind the bars: the menu, or the game scene for a level opened
    // straight from the command line.
    int sceneIndex = kMenuSceneIndex;

    // The bar width for a load progress (0 to 1).
    float BarWidth(float progress) const { return progress * maxWidth / kLoadedProgress; }

  protected:
    void Start() override;
    void Update() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::Routine LoadMenu();
    void SetBars(float width);
};
