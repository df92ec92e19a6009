#pragma once

#include "engine/Component.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
class Sprite;
}  // namespace engine

// The persistent overlay that hides every scene change behind a fade. The first instance is kept
// across scene loads and reached through `i`; a later copy destroys itself at once. While a
// change runs, the overlay's collider lies in front of every camera, so ray casts meet the
// overlay and nothing behind it, and the click dispatcher on the same object takes no clicks.
class SceneChange final : public engine::Cloneable<SceneChange> {
  public:
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kFadeOutDelay = 0.25f;
    static constexpr float kFadeOutSeconds = 0.25f;
    // How far in front of the cameras' near planes the overlay lies.
    static constexpr float kOverlayGap = 0.01f;

    static SceneChange* i;

    // Set by the scene: the effect on the overlay, the full-screen overlay sprite (which carries
    // the collider) and, found at creation, that collider.
    engine::ParticleSystem* ps = nullptr;
    engine::Sprite* sprOverlay = nullptr;
    engine::BoxCollider* boxCollider = nullptr;

    // Loads scene `index` behind the fade. A request while a change runs is ignored: a second
    // load would switch scenes twice.
    void ChangeScene(int index);
    bool changing() const { return changing_; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    engine::Routine ChangeSceneRoutine(int index);
    void SetBlocking(bool blocking);
    // Puts the overlay just in front of the nearest near plane of the cameras, which all look
    // along +z in the 2D scenes, so every camera's taps and view meet it first.
    void CoverCameras();

    bool changing_ = false;
    int sceneSubscription_ = 0;
};
