/*
 * Drives the camera and two background layers from one number, the camera's local x kept in
 * currentPosition. Drag and glide steps move them relatively through Shift, then use Place to pull
 * them back inside the limits; eased moves and snaps run in LateUpdate and use Place alone. Touch
 * is read in FixedUpdate or else in Update, and Release turns a lifted finger into either inertia
 * for Glide or a snap through MoveToPosition. A snap clears TOUCH_ENABLED until LateUpdate ends
 * it, which stops both dragging and gliding meanwhile.
 */
#include "menu/ParallaxScrolling.h"

#include <algorithm>
#include <utility>

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/World.h"

void ParallaxScrolling::Awake() {
    move = false;
    mainCam = cam ? cam->GetComponent<engine::Camera>() : nullptr;
    const float aspect = mainCam ? mainCam->aspect() : 1;
    yPos = aspect > 1.3f && aspect < 1.35f ? kFourThirdsLift : 0;
    // The layers' own depths are read before ResetPositions, since Place writes secondZ and thirdZ
    // back and would otherwise put both layers at 0.
    if (secondLayer) secondZ = secondLayer->localPosition().z;
    if (thirdLayer) thirdZ = thirdLayer->localPosition().z;
    ResetPositions();
}

void ParallaxScrolling::RemapLinks(const engine::CloneMap& map) {
    map.Remap(cam);
    map.Remap(secondLayer);
    map.Remap(thirdLayer);
    map.Remap(mainCam);
}

void ParallaxScrolling::SetPositionDirty(float pos) {
    currentPosition = std::max(pos, kHome);
    Place(currentPosition);
}

// Starts from the current position and replaces a move still running, whose callback is then not
// called. LateUpdate does the moving.
void ParallaxScrolling::MoveToPosition(float pos, float seconds, std::function<void()> callback) {
    requestFrame_ = world() ? world()->time().frameCount() : -1;
    move = true;
    time = seconds;
    t = 0;
    onComplete = std::move(callback);
    desiredPosition = pos;
    previousPosition = currentPosition;
}

void ParallaxScrolling::SetDragCompletitions(std::function<void()> leftDragComplete,
                                             std::function<void()> rightDragComplete) {
    dragLeftComplete = std::move(leftDragComplete);
    dragRightComplete = std::move(rightDragComplete);
}

void ParallaxScrolling::ResetPositions() {
    currentPosition = kHome;
    Place(kHome);
}

engine::Vector2 ParallaxScrolling::GetWorldPosition() const {
    if (!mainCam) return {};
    const engine::Vector2 screen = world()->input().mousePosition();
    return mainCam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}

void ParallaxScrolling::Place(float p) {
    if (cam) cam->SetLocalPosition({p, 0, 0});
    if (secondLayer) secondLayer->SetLocalPosition({p * speedOfSecond, yPos, secondZ});
    if (thirdLayer) thirdLayer->SetLocalPosition({p * speedOfThird, yPos, thirdZ});
}

// Leaves currentPosition alone and checks no limits; the callers clamp afterwards and read the
// camera back.
void ParallaxScrolling::Shift(float dx) {
    if (cam) cam->Translate({-dx, 0, 0});
    if (secondLayer) secondLayer->Translate({-dx * speedOfSecond, 0, 0});
    if (thirdLayer) thirdLayer->Translate({-dx * speedOfThird, 0, 0});
}

void ParallaxScrolling::FixedUpdate() {
    // Recorded even while touch is off, so Update knows that a fixed step ran in this frame.
    fixedFrame_ = world()->time().frameCount();
    if (!TOUCH_ENABLED) return;
    if (world()->input().touchCount() > 0) {
        HandleTouch();
    } else if (inertia != 0) {
        Glide();
    }
}

// A frame too short for a fixed step still hands its touch over (a release above all).
void ParallaxScrolling::Update() {
    if (fixedFrame_ == world()->time().frameCount()) return;
    if (TOUCH_ENABLED && world()->input().touchCount() > 0) HandleTouch();
}

void ParallaxScrolling::HandleTouch() {
    const int frame = world()->time().frameCount();
    // A second read in one frame would measure a dx of about 0 and overwrite swipeLeft and
    // lastStep_ with it.
    if (touchFrame_ == frame) return;
    touchFrame_ = frame;
    const engine::Touch touch = world()->input().GetTouch(0);
    if (touch.phase == engine::TouchPhase::Moved) {
        const engine::Vector2 w = GetWorldPosition();
        currTouchPosition = w;
        const float dx = w.x - touchPosition.x;
        swipeLeft = dx > 0;
        lastStep_ = dx;
        lastStepFrame_ = frame;
        Shift(dx);
        const float x = cam ? cam->localPosition().x : currentPosition;
        if (x <= kHome) {
            Place(kHome);
        } else if (x >= mapEnd) {
            Place(mapEnd);
        }
        currentPosition = cam ? cam->localPosition().x : currentPosition;
    } else if (touch.phase == engine::TouchPhase::Ended) {
        Release();
    }
    // Read again because the camera may have moved under the finger; the old point would count
    // that shift in the next dx. A touch that has just begun only sets this starting point.
    touchPosition = GetWorldPosition();
}

void ParallaxScrolling::Release() {
    const float p = currentPosition;
    if (p >= mapStart) {
        // The finger's last step: the release's own movement, or else the step of the frame
        // just before, since a finger usually lifts where its last move left it.
        inertia = GetWorldPosition().x - touchPosition.x;
        if (inertia == 0 && lastStepFrame_ == world()->time().frameCount() - 1) inertia = lastStep_;
        return;
    }
    // A move the menu asked for in this frame (a tap on its play button) wins over the snap, as
    // it does when the finger is read in a fixed step, before the frame's clicks.
    if (move && requestFrame_ == world()->time().frameCount()) return;
    TOUCH_ENABLED = false;
    bool toMap = false;
    // With the default limits, a release at 8 goes on to the map at 19.2 after a drag towards the
    // map, but back to 0 after a drag towards home.
    if (swipeLeft) {
        toMap = p > snapToHome;
    } else {
        toMap = p >= snapToMap;
    }
    MoveToPosition(toMap ? mapStart : kHome, kSnapSeconds, [this, toMap] {
        TOUCH_ENABLED = true;
        const std::function<void()>& reached = toMap ? dragLeftComplete : dragRightComplete;
        if (reached) reached();
    });
}

void ParallaxScrolling::Glide() {
    Shift(inertia);
    const float s = inertialDamping * world()->time().fixedDeltaTime();
    // A tenth reached by float steps (1 - 50 x 0.018) still counts as a tenth, not below it.
    constexpr float kRounding = 1e-5f;
    // With a fixed step of 0.02, s is 0.018, so an inertia of 0.136 falls to 0.118, then 0.1, then
    // is cut to 0.
    if (inertia > 0) {
        inertia -= s;
        if (inertia < kInertiaCutoff - kRounding) inertia = 0;
    } else {
        inertia += s;
        if (inertia > -kInertiaCutoff + kRounding) inertia = 0;
    }
    const float x = cam ? cam->localPosition().x : currentPosition;
    if (x <= mapStart) {
        Place(mapStart);
        inertia = 0;
    } else if (x >= mapEnd) {
        Place(mapEnd);
        inertia = 0;
    }
    currentPosition = cam ? cam->localPosition().x : currentPosition;
}

void ParallaxScrolling::LateUpdate() {
    if (!move) return;
    t += world()->time().smoothDeltaTime();
    if (t > time) {
        // Cleared before the callback, so that a move started there is not cancelled.
        move = false;
        SetPositionDirty(desiredPosition);
        // The callback may start the next move; it runs from a copy.
        const std::function<void()> done = onComplete;
        if (done) done();
        TOUCH_ENABLED = true;
        return;
    }
    const float u = std::clamp(time > 0 ? t / time : 1.0f, 0.0f, 1.0f);
    // Smoothstep easing, slow at both ends: a quarter of the time into a move from 0 to 19.2, the
    // factor is 0.15625 and the camera is at 3.
    currentPosition =
        previousPosition + (desiredPosition - previousPosition) * (3 * u * u - 2 * u * u * u);
    Place(currentPosition);
}
