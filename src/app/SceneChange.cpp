#include "app/SceneChange.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ClickDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/SingleInstance.h"
#include "engine/Sprite.h"
#include "engine/TweenWait.h"
#include "engine/World.h"

SceneChange* SceneChange::i = nullptr;

void SceneChange::Awake() {
    if (!engine::KeepFirstInstance(i, *this)) return;
    // The new scene's cameras may stand elsewhere; the overlay moves before their first frame.
    sceneSubscription_ = world()->scenes().SubscribeActiveSceneChanged([this](int, int) {
        if (changing_) CoverCameras();
    });
    if (ps) ps->Stop();
    boxCollider = sprOverlay ? sprOverlay->GetComponent<engine::BoxCollider>() : nullptr;
    if (!boxCollider) Log::Error("Scene change overlay has no collider; input is not blocked");
    SetBlocking(false);
}

void SceneChange::OnDestroy() {
    if (i != this) return;  // a later copy: it never subscribed
    world()->scenes().UnsubscribeActiveSceneChanged(sceneSubscription_);
    engine::ReleaseInstance(i, *this);
}

// The fade-out continues after the collider is off, over the new scene's cameras.
void SceneChange::LateUpdate() {
    if (changing_ || (sprOverlay && sprOverlay->color.a > 0)) CoverCameras();
}

void SceneChange::RemapLinks(const engine::CloneMap& map) {
    map.Remap(ps);
    map.Remap(sprOverlay);
    map.Remap(boxCollider);
}

void SceneChange::ChangeScene(int index) {
    if (changing_) {
        Log::Warning("Scene change to " + std::to_string(index) + " ignored: a change is running");
        return;
    }
    StartRoutine(ChangeSceneRoutine(index));
}

engine::Routine SceneChange::ChangeSceneRoutine(int index) {
    changing_ = true;
    SetBlocking(true);
    // A fade-out of the change before must not fight this fade-in.
    if (sprOverlay) world()->tweens().Kill(sprOverlay);

    const std::shared_ptr<engine::AsyncOperation> load = world()->scenes().LoadSceneAsync(index);
    if (!load) {
        Log::Error("Scene change to " + std::to_string(index) + " failed: no such scene");
        SetBlocking(false);
        changing_ = false;
        co_return;
    }
    load->allowSceneActivation = false;
    co_await engine::wait::next_frame();

    if (sprOverlay) {
        engine::Tween fadeIn = engine::DOFade(*sprOverlay, 1, kFadeInSeconds);
        co_await engine::wait::completion(fadeIn);
    }

    load->allowSceneActivation = true;
    auto loaded = [&load] { return load->isDone(); };
    co_await engine::wait::until(loaded);

    if (sprOverlay) engine::DOFade(*sprOverlay, 0, kFadeOutSeconds).SetDelay(kFadeOutDelay);
    if (ps) ps->Stop();
    SetBlocking(false);
    changing_ = false;
}

// The collider stops every ray cast that meets it; the click dispatcher on this object also
// pauses, because a camera whose culling mask leaves out the overlay's layer would cast past it.
void SceneChange::SetBlocking(bool blocking) {
    if (blocking) CoverCameras();
    if (boxCollider) boxCollider->SetEnabled(blocking);
    if (auto* clicks = GetComponent<engine::ClickDispatcher>()) clicks->SetEnabled(!blocking);
}

void SceneChange::CoverCameras() {
    if (!sprOverlay) return;
    float nearest = -std::numeric_limits<float>::infinity();
    for (const engine::Camera* camera : engine::Camera::AllCameras(*world())) {
        nearest = std::max(nearest, camera->transform()->position().z + camera->nearClipPlane);
    }
    if (nearest == -std::numeric_limits<float>::infinity()) return;
    engine::Transform* overlay = sprOverlay->transform();
    engine::Vector3 position = overlay->position();
    // The collider's front face, not its centre, goes in front of the near planes.
    const float frontOffset = boxCollider ? position.z - boxCollider->bounds().min().z : 0.0f;
    position.z = nearest + kOverlayGap + frontOffset;
    overlay->SetPosition(position);
}
