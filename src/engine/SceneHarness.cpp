/*
 * Steps a world through a headless loop and plays a user's input into it. Gestures become platform
 * events that end in Deliver, which queues them and steps one frame, so each gesture also moves
 * time on. Taps on objects first pick a camera with CameraFor, then a reachable screen point with
 * ScreenPointOf. Error lines collected by a listener on the world's log are later compared with
 * the expected fragments, in both directions.
 */
#include "engine/SceneHarness.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/InputBridge.h"
#include "engine/Physics.h"

namespace engine {

SceneHarness::SceneHarness(Options options)
    : options_(options),
      platform_(PixelSize{options.screenWidth, options.screenHeight}),
      world_(std::make_unique<World>()),
      renderer_(std::make_unique<SceneRenderer>(platform_.Renderer(), platform_.Text())) {
    world_->screen().SetDpi(options.dpi);
    // The listener captures this, so it must be removed before the harness goes. It is set before
    // the loop is built, so lines reported from then on are collected too.
    world_->errors().SetListener([this](std::string_view line) { errors_.emplace_back(line); });
    HeadlessLoop::Options loop;
    loop.idle = options.idle;
    loop.windowSized = options.windowSized;
    loop_ = std::make_unique<HeadlessLoop>(platform_, *world_, *renderer_, loop);
}

SceneHarness::~SceneHarness() {
    // The order matters: the loop refers to the world and goes first, and the listener is cleared
    // before the world is destroyed, so lines reported during teardown no longer reach errors_.
    loop_.reset();
    world_->errors().SetListener(nullptr);
    world_.reset();
}

// --- scenes and time -----------------------------------------------------------------------------

void SceneHarness::RegisterScene(int index, SceneManager::Builder builder, std::string name) {
    world_->scenes().RegisterScene(index, std::move(builder), std::move(name));
}

void SceneHarness::LoadScene(int index) {
    world_->scenes().LoadScene(index);
}

void SceneHarness::Step(float seconds) {
    loop_->Step(seconds);
    // Counts the requested time, whether or not the loop ran a frame for it.
    elapsed_ += seconds;
}

void SceneHarness::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(frameSeconds);
}

void SceneHarness::StepSeconds(float seconds, float frameSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative frame times,
    // before the division below.
    if (!(frameSeconds > 0)) return;
    // The small allowance keeps 0.5 s at 1/60 s a frame at 30 frames, not 31.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4));
    // Rounding up may overshoot: 1 s at 0.3 s a frame gives 4 frames, 1.2 s in all. Zero or
    // negative seconds give no frame.
    StepFrames(frames, frameSeconds);
}

bool SceneHarness::StepUntil(const std::function<bool()>& condition, float maxSeconds,
                             float frameSeconds) {
    double waited = 0;
    // A condition that already holds costs no frame, and it is tested once more after the last
    // step before the timeout counts. With 0.25 s frames and a limit of 1 s that makes four steps
    // and five tests.
    while (!condition()) {
        // The tolerance absorbs rounding in the summed frame times, which could otherwise add one
        // more frame.
        if (waited >= maxSeconds - 1e-6) return false;
        Step(frameSeconds);
        waited += frameSeconds;
    }
    return true;
}

// --- errors ------------------------------------------------------------------------------------

namespace {

// The entries of `from` that match no entry of `against`: lines against fragments when
// `fromLines`, fragments against lines otherwise.
std::vector<std::string> Unmatched(const std::vector<std::string>& from,
                                   const std::vector<std::string>& against, bool fromLines) {
    std::vector<std::string> out;
    for (const std::string& entry : from) {
        // The fragment is always searched for inside the line, so the roles swap with fromLines.
        // Matches are not counted: one fragment can cover several lines, and one line can meet
        // several fragments.
        const bool matched = std::any_of(against.begin(), against.end(), [&](const auto& other) {
            const std::string& line = fromLines ? entry : other;
            return line.find(fromLines ? other : entry) != std::string::npos;
        });
        if (!matched) out.push_back(entry);
    }
    return out;
}

}  // namespace

std::vector<std::string> SceneHarness::UnexpectedErrors() const {
    return Unmatched(errors_, expected_, true);
}

std::vector<std::string> SceneHarness::MissingErrors() const {
    return Unmatched(expected_, errors_, false);
}

// --- where things are on screen -----------------------------------------------------------------

namespace {

Vector3 CentreOf(const GameObject& object) {
    // A collider's box may sit away from the object's origin, so its centre is preferred. A
    // disabled collider is ignored and the transform's position is used.
    if (const auto* collider = object.GetComponent<BoxCollider>();
        collider != nullptr && collider->enabled()) {
        return collider->bounds().center;
    }
    return object.transform()->position();
}

}  // namespace

Camera* SceneHarness::CameraFor(const GameObject& object) const {
    const Vector3 centre = CentreOf(object);
    const std::vector<Camera*> cameras = Camera::AllCameras(*world_);
    // Goes through the list from its end, so when several cameras show the object the last one
    // listed wins.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* camera = *it;
        if (!camera->Draws(object)) continue;
        // Only the centre is tested. An object partly in view whose centre lies off screen or
        // outside the clip planes counts as not shown by this camera.
        const Vector3 v = camera->WorldToViewportPoint(centre);
        if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z >= camera->nearClipPlane &&
            v.z <= camera->farClipPlane) {
            return camera;
        }
    }
    return nullptr;
}

std::optional<Vector2> SceneHarness::ScreenPointOf(const GameObject& object) const {
    const Camera* camera = CameraFor(object);
    if (camera == nullptr) return std::nullopt;
    const Vector2 centre = camera->WorldToScreenPoint(CentreOf(object)).xy();
    const auto* collider = object.GetComponent<BoxCollider>();
    // No ray can confirm a hit on the object without an enabled collider, so the projected centre
    // is returned unchecked.
    if (collider == nullptr || !collider->enabled()) return centre;
    // From the centre outwards, so the point stays as central as the cover allows.
    static constexpr float kSteps[] = {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.08f, 0.92f};
    const Bounds box = collider->bounds();
    // Tries up to 49 points, the exact centre first, then the rest of the middle row before other
    // heights. The fractions run along the box: with min x 2 and width 4, 0.35 gives x = 3.4.
    for (float fy : kSteps) {
        for (float fx : kSteps) {
            const Vector3 p{box.min().x + fx * box.size.x, box.min().y + fy * box.size.y,
                            box.center.z};
            const Vector2 screen = camera->WorldToScreenPoint(p).xy();
            // Casts back through the same screen point a tap would use, so the point counts only
            // if this collider is the first thing hit from this camera.
            const auto hit = Physics::Raycast(*world_, camera->ScreenPointToRay(screen));
            if (hit && hit->collider == collider) return screen;
        }
    }
    // Every sample was covered or missed, so a tap here may land on something else.
    return centre;
}

// --- hands -------------------------------------------------------------------------------------

void SceneHarness::Deliver(std::vector<PlatformEvent> events) {
    // All events are queued before the single step, so they arrive in the same frame. Pinch relies
    // on this to move both fingers together.
    for (PlatformEvent& e : events)
        platform_.Push(std::move(e));
    Step(frameTime_);
}

Vector2 SceneHarness::ToDrawable(Vector2 screen) const {
    // Only y flips: on a screen 720 high, y = 100 from the bottom becomes 620 from the top.
    return {screen.x, static_cast<float>(world_->screen().height()) - screen.y};
}

PlatformEvent SceneHarness::Touch(int finger, Vector2 screen, TouchEventPhase phase) const {
    TouchEvent e;
    e.fingerId = finger;
    e.phase = phase;
    e.position = ToDrawable(screen);
    return e;
}

PlatformEvent SceneHarness::Pointer(Vector2 screen, PointerAction action, int button) const {
    PointerEvent e;
    e.action = action;
    // Any number other than 1 or 2 gives the left button.
    e.button = button == 1   ? PointerButton::Right
               : button == 2 ? PointerButton::Middle
                             : PointerButton::Left;
    e.position = ToDrawable(screen);
    return e;
}

PlatformEvent SceneHarness::PointerDown(Vector2 screen, int button) const {
    return Pointer(screen, PointerAction::Down, button);
}

PlatformEvent SceneHarness::PointerUp(Vector2 screen, int button) const {
    return Pointer(screen, PointerAction::Up, button);
}

PlatformEvent SceneHarness::PointerMove(Vector2 screen) const {
    return Pointer(screen, PointerAction::Move, 0);
}

PlatformEvent SceneHarness::TouchDown(int finger, Vector2 screen) const {
    return Touch(finger, screen, TouchEventPhase::Began);
}

PlatformEvent SceneHarness::TouchMove(int finger, Vector2 screen) const {
    return Touch(finger, screen, TouchEventPhase::Moved);
}

PlatformEvent SceneHarness::TouchUp(int finger, Vector2 screen) const {
    return Touch(finger, screen, TouchEventPhase::Ended);
}

bool SceneHarness::Tap(const GameObject* object) {
    // Accepts null so that a failed Find in the path overload ends as false instead of a crash.
    if (object == nullptr) return false;
    const auto point = ScreenPointOf(*object);
    if (!point) return false;
    // The point is worked out once, so the release lands where the press did even if the object
    // moves in between.
    TapScreen(*point);
    return true;
}

bool SceneHarness::Tap(std::string_view path) {
    return Tap(Find(path));
}

bool SceneHarness::TapWorldPoint(Vector3 world, std::string_view cameraPath) {
    const GameObject* object = Find(cameraPath);
    const Camera* camera = object ? object->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) return false;
    // Uses the named camera as it is: unlike Tap, nothing checks that the point is in view or
    // uncovered.
    TapScreen(camera->WorldToScreenPoint(world).xy());
    return true;
}

void SceneHarness::TapScreen(Vector2 screen) {
    if (options_.tapWithTouch) {
        Deliver(TouchDown(0, screen));
        Deliver(TouchUp(0, screen));
    } else {
        Deliver(PointerDown(screen));
        Deliver(PointerUp(screen));
    }
}

void SceneHarness::Drag(Vector2 from, Vector2 to, int frames, int fingerId) {
    // At least one move is sent, so the finger reaches the end point before it lifts.
    frames = frames < 1 ? 1 : frames;
    Deliver(TouchDown(fingerId, from));
    // Counting from 1 makes the last move land exactly on the end point: 4 frames give 0.25, 0.5,
    // 0.75 and 1.
    for (int i = 1; i <= frames; ++i)
        Deliver(TouchMove(fingerId, Vector2::Lerp(from, to, static_cast<float>(i) / frames)));
    Deliver(TouchUp(fingerId, to));
}

void SceneHarness::MouseDrag(Vector2 from, Vector2 to, int frames, int button) {
    frames = frames < 1 ? 1 : frames;
    Deliver(PointerDown(from, button));
    // The moves name no button; only the press and the release carry it.
    for (int i = 1; i <= frames; ++i)
        Deliver(PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / frames)));
    Deliver(PointerUp(to, button));
}

void SceneHarness::Pinch(Vector2 centre, float startDistance, float endDistance, int frames) {
    frames = frames < 1 ? 1 : frames;
    // Places the fingers half the distance to each side: around (640, 360), a distance of 200
    // gives x = 540 and x = 740.
    auto fingers = [centre](float distance) {
        const Vector2 half{distance * 0.5f, 0};
        return std::pair{centre - half, centre + half};
    };
    const auto start = fingers(startDistance);
    Deliver({TouchDown(0, start.first), TouchDown(1, start.second)});
    for (int i = 1; i <= frames; ++i) {
        const auto step = fingers(Lerp(startDistance, endDistance, static_cast<float>(i) / frames));
        Deliver({TouchMove(0, step.first), TouchMove(1, step.second)});
    }
    const auto end = fingers(endDistance);
    Deliver({TouchUp(0, end.first), TouchUp(1, end.second)});
}

void SceneHarness::Scroll(Vector2 wheel) {
    WheelEvent e;
    // Wheel amounts are deltas, not screen points, so they skip the y flip.
    e.dx = wheel.x;
    e.dy = wheel.y;
    Deliver(e);
}

bool SceneHarness::PressKey(KeyCode code) {
    const Key key = InputBridge::ToKey(code);
    // Checked before anything is delivered, so an unmapped key leaves time and input untouched.
    if (key == Key::Unknown) return false;
    Deliver(KeyEvent{key, true});
    Deliver(KeyEvent{key, false});
    return true;
}

void SceneHarness::LoseFocus() {
    Deliver(WindowEvent{WindowEventKind::FocusLost});
}

void SceneHarness::GainFocus() {
    Deliver(WindowEvent{WindowEventKind::FocusGained});
}

void SceneHarness::Pause() {
    Deliver(WindowEvent{WindowEventKind::Paused});
}

void SceneHarness::Resume() {
    Deliver(WindowEvent{WindowEventKind::Resumed});
}

}  // namespace engine
