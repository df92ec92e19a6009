/*
 * Spawns, moves, ages and draws flat particles. Play releases the burst; each Update then hands
 * the frame time to Simulate, which moves and expires particles before emitting new ones through
 * Emit. Draw only reads that state, working out colour and size from each particle's age. Stopping
 * ends the timed emission alone, so the particles left keep moving until their lifetime runs out.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Random.h"
#include "engine/RenderContext.h"
#include "engine/SpriteCollections.h"
#include "engine/World.h"

namespace engine {

ParticleSystem::ParticleSystem() {
    material.SetTexture("_MainTex", {"particles", 0});
    material.SetColor("_TintColor", Color::white());
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling this while already playing keeps the clock and the emission remainder, but still
    // emits the burst again.
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const Vector3 origin = t ? t->position() : Vector3{};
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = Random::Range(0.0f, 2 * kPi);
        // The square root spreads particles evenly over the disc's area: a random 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float r = shapeRadius * std::sqrt(Random::Value());
        const Vector3 dir{std::cos(angle), std::sin(angle), 0};
        p.position = origin + dir * r;
        p.velocity = dir * startSpeed;
        // The floor keeps the age / lifetime division in Draw away from zero.
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        p.rotation = Random::Range(0.0f, 360.0f);
        p.spin = Random::Range(-spinSpeed, spinSpeed);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    Simulate(world()->time().deltaTime());
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    // Expired particles go first, so their places under maxParticles are free for this step's
    // emission.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    time_ += seconds;
    // The step that reaches the duration emits nothing.
    if (!loop && time_ >= duration) {
        playing_ = false;
        return;
    }
    if (emission_ && emissionRate > 0) {
        // Fractions carry over: at 10 a second and steps of 0.0625 s, the debt is first 0.625 and
        // emits none, then 1.25, which emits one and keeps 0.25.
        emitDebt_ += emissionRate * seconds;
        const int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Emit(count);
    }
}

void ParticleSystem::Draw(RenderContext& context) const {
    if (particles_.empty()) return;
    const TextureRef& ref = material.GetTexture("_MainTex");
    const SpriteFrame* frame =
        ref.empty() ? nullptr : context.collections().Frame(ref.collection, ref.frame);
    const Color tint = material.GetColor("_TintColor");
    const TextureHandle texture = frame ? context.FrameTexture(*frame) : TextureHandle{};
    const std::array<Vector2, 4> uv =
        frame ? context.FrameUV(*frame, 0, 0, 1, 1) : std::array<Vector2, 4>{};
    const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    context.BeginItem(context.DepthOf(transform()->position()), sortingOrder);
    const float ppu = context.view().pixelsPerUnit;
    for (const Particle& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        Color c = Color::Lerp(startColor, endColor, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        const float half = 0.5f * p.size * Lerp(1, endSizeFactor, t) * ppu;
        const Vector3 centre = context.view().Map(p.position);
        const float a = p.rotation * kDeg2Rad;
        const Vector2 ax{std::cos(a) * half, std::sin(a) * half};
        // This is ax turned by a quarter, so the quad stays square at any rotation.
        const Vector2 ay{-ax.y, ax.x};
        const std::array<Vector3, 4> q = {
            Vector3{centre.x - ax.x - ay.x, centre.y - ax.y - ay.y, 0},
            Vector3{centre.x + ax.x - ay.x, centre.y + ax.y - ay.y, 0},
            Vector3{centre.x + ax.x + ay.x, centre.y + ax.y + ay.y, 0},
            Vector3{centre.x - ax.x + ay.x, centre.y - ax.y + ay.y, 0}};
        context.PushPixelQuad(texture, blend, q, uv, ToColor32(c));
    }
}

}  // namespace engine
