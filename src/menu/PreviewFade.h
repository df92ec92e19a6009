#pragma once

#include <vector>

#include "engine/Component.h"

namespace engine {
class Sprite;
}

// The window of the tile-theme switch: a preview shows fully at the window's middle and fades out
// towards its sides, so the one waiting beside the window is not seen and the one sliding in
// appears as it comes.
class PreviewFade final : public engine::Cloneable<PreviewFade> {
  public:
    std::vector<engine::Sprite*> previews;
    // Local x distance from the middle at which a preview has faded out.
    float fadeDistance = 3.5f;

  protected:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void RemapLinks(const engine::CloneMap& map) override { map.Remap(previews); }

  private:
    void Apply();
};
