#pragma once

#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// A particle effect of a scene. Game code starts and stops it; it emits and moves its particles
// in its frame step (with engine::Random, so a seeded run repeats exactly) and draws them as
// quads facing the camera, with the picture of its material's "_MainTex" tinted by "_TintColor".
//
// While playing it emits emissionRate particles a second (when emission is on) from a disc of
// shapeRadius around its object, each flying outwards at startSpeed; burstCount particles come
// out at once when it starts. A particle lives startLifetime seconds, goes from startColor to
// endColor and from startSize to startSize * endSizeFactor. A non-looping effect stops emitting
// after `duration` seconds. Particles live in world space: moving the object leaves them behind.
class ParticleSystem final : public Cloneable<ParticleSystem, Renderer> {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float rotation = 0;
        float spin = 0;
    };

    ParticleSystem();

    float duration = 1;
    bool loop = true;
    bool playOnAwake = false;
    float emissionRate = 10;
    int burstCount = 0;
    float shapeRadius = 0.5f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f;
    float endSizeFactor = 0.4f;
    float startSpeed = 1;
    float startLifetime = 1;
    // Added to every particle's velocity each second (world units per second squared).
    Vector3 gravity;
    float spinSpeed = 90;  // degrees per second, either way at random
    int maxParticles = 1000;
    bool additive = true;
    Material material;

    void Play();
    // Stops emitting; particles already out fade on their own.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Emission switch: off keeps playing (and moving particles) without emitting new ones.
    bool emissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool on) { emission_ = on; }
    // Emits `count` particles now.
    void Emit(int count);
    void Clear() { particles_.clear(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the effect by `seconds` (the frame step does this with the frame time).
    void Simulate(float seconds);

    void Draw(RenderContext& context) const override;
    bool Animating() const override { return playing_ || !particles_.empty(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool playing_ = false;
    bool emission_ = true;
    float time_ = 0;
    float emitDebt_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
