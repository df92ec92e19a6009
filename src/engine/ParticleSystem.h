#pragma once

#include "engine/Component.h"

namespace engine {

// A particle effect of a scene. Renderers emit and draw its particles while it plays; game code
// starts and stops it.
class ParticleSystem final : public Cloneable<ParticleSystem> {
  public:
    void Play() { playing_ = true; }
    // Stops emitting; particles already out fade on their own.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

  private:
    bool playing_ = false;
};

}  // namespace engine
