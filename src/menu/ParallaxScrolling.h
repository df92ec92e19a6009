#pragma once

#include <functional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Moves the menu's camera along the strip of the home screen and the level map: the map follows
// the finger while it is dragged, glides on after release, and between the home screen and the
// map it snaps to one or the other. Two background layers follow the camera at a share of its
// motion (the parallax). The menu controller also asks for eased moves with a callback.
//
// The finger is read once per frame, in the frame's first fixed step (or, in a frame without a
// fixed step, in the frame step), so a release is never missed and a second fixed step in the
// same frame does not read the same touch again. A release on the map glides on with the
// finger's last step.
class ParallaxScrolling final : public engine::Cloneable<ParallaxScrolling> {
  public:
    // Map positions (the camera's local x).
    static constexpr float kHome = 0;
    static constexpr float kMapStart = 19.2f;
    static constexpr float kMapEnd = 57.6f;
    // Between home and the map a release snaps: towards the map from one third on, towards home
    // from two thirds back.
    static constexpr float kSnapToMap = 6.4f;
    static constexpr float kSnapToHome = 12.8f;
    static constexpr float kSnapSeconds = 0.15f;
    static constexpr float kInertiaCutoff = 0.1f;
    // Screens near 4:3 show the layers this much higher.
    static constexpr float kFourThirdsLift = 1;

    // --- scene settings ---
    engine::Transform* cam = nullptr;
    engine::Transform* secondLayer = nullptr;
    engine::Transform* thirdLayer = nullptr;

    // The stretch of the map the camera may rest on, and where a release between home and the
    // map snaps (the constants above; a tall window's narrower view moves set by set, from the
    // first set to the last, so its layout sets them).
    float mapStart = kMapStart;
    float mapEnd = kMapEnd;
    float snapToMap = kSnapToMap;
    float snapToHome = kSnapToHome;

    float currentPosition = 0;
    float desiredPosition = 0;
    float previousPosition = 0;
    float speedOfSecond = 0.66f;
    float speedOfThird = 0.33f;
    // Inertia lost per second of simulation.
    float inertialDamping = 0.9f;
    engine::AnimationCurve curve;  // kept with the scene's values; no operation reads it
    // The last drag step moved the camera towards home (the finger moved right).
    bool swipeLeft = false;
    bool TOUCH_ENABLED = true;
    float yPos = 0;
    float secondZ = 0;
    float thirdZ = 0;
    // A requested move or snap is running.
    bool move = false;
    float time = 0;
    float t = 0;
    std::function<void()> onComplete;
    std::function<void()> dragRightComplete;  // a snap reached home
    std::function<void()> dragLeftComplete;   // a snap reached the map
    engine::Vector2 touchPosition;
    engine::Vector2 currTouchPosition;
    // Camera x change per fixed step while gliding; positive moves towards home.
    float inertia = 0;
    engine::Camera* mainCam = nullptr;

    // Places the camera at once (not left of home); no callback.
    void SetPositionDirty(float pos);
    void MoveToPosition(float pos, float time, std::function<void()> onComplete);
    void SetDragCompletitions(std::function<void()> leftDragComplete,
                              std::function<void()> rightDragComplete);
    void ResetPositions();
    // The pointer's world point under mainCam.
    engine::Vector2 GetWorldPosition() const;

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void RemapLinks(const engine::CloneMap& map) override;

  private:
    // The camera and both layers at map position p.
    void Place(float p);
    // Moves the camera by -dx and the layers by their shares of it.
    void Shift(float dx);
    void HandleTouch();
    void Glide();
    void Release();

    // The frame whose touch has been handled, and the frame whose fixed steps have run.
    int touchFrame_ = -1;
    int fixedFrame_ = -1;
    // The finger's last drag step and the frame it was made in.
    float lastStep_ = 0;
    int lastStepFrame_ = -1;
    // The frame of the last requested move.
    int requestFrame_ = -1;
};
