#include "engine/SceneHarness.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"

namespace engine {

SceneHarness::SceneHarness(Options options) : options_(options), world_(std::make_unique<World>()) {
    world_->screen().SetSize(options.screenWidth, options.screenHeight);
    world_->screen().SetDpi(options.dpi);
    backend_ = std::make_unique<HeadlessBackend>(*world_);
    world_->errors().SetListener([this](std::string_view line) { errors_.emplace_back(line); });
}

SceneHarness::~SceneHarness() {
    world_->errors().SetListener(nullptr);
    backend_.reset();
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
    world_->Step(seconds);
    elapsed_ += seconds;
}

void SceneHarness::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(frameSeconds);
}

void SceneHarness::StepSeconds(float seconds, float frameSeconds) {
    if (!(frameSeconds > 0)) return;
    // The small allowance keeps 0.5 s at 1/60 s a frame at 30 frames, not 31.
    const int frames = static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4));
    StepFrames(frames, frameSeconds);
}

bool SceneHarness::StepUntil(const std::function<bool()>& condition, float maxSeconds,
                             float frameSeconds) {
    double waited = 0;
    while (!condition()) {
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
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* camera = *it;
        if (!camera->Draws(object)) continue;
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
    return camera->WorldToScreenPoint(CentreOf(object)).xy();
}

// --- hands -------------------------------------------------------------------------------------

void SceneHarness::Deliver(HeadlessBackend::Event event) {
    backend_->Post(std::move(event));
    Step(frameTime_);
}

bool SceneHarness::Tap(const GameObject* object) {
    if (object == nullptr) return false;
    const auto point = ScreenPointOf(*object);
    if (!point) return false;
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
    TapScreen(camera->WorldToScreenPoint(world).xy());
    return true;
}

void SceneHarness::TapScreen(Vector2 screen) {
    if (options_.tapWithTouch) {
        Deliver([screen](World& w) { w.input().PushTouchDown(0, screen); });
        Deliver([screen](World& w) { w.input().PushTouchUp(0, screen); });
    } else {
        Deliver([screen](World& w) { w.input().PushPointerDown(screen, 0); });
        Deliver([screen](World& w) { w.input().PushPointerUp(screen, 0); });
    }
}

void SceneHarness::Drag(Vector2 from, Vector2 to, int frames, int fingerId) {
    frames = frames < 1 ? 1 : frames;
    Deliver([=](World& w) { w.input().PushTouchDown(fingerId, from); });
    for (int i = 1; i <= frames; ++i) {
        const Vector2 p = Vector2::Lerp(from, to, static_cast<float>(i) / frames);
        Deliver([=](World& w) { w.input().PushTouchMove(fingerId, p); });
    }
    Deliver([=](World& w) { w.input().PushTouchUp(fingerId, to); });
}

void SceneHarness::MouseDrag(Vector2 from, Vector2 to, int frames, int button) {
    frames = frames < 1 ? 1 : frames;
    Deliver([=](World& w) { w.input().PushPointerDown(from, button); });
    for (int i = 1; i <= frames; ++i) {
        const Vector2 p = Vector2::Lerp(from, to, static_cast<float>(i) / frames);
        Deliver([=](World& w) { w.input().PushPointerMove(p); });
    }
    Deliver([=](World& w) { w.input().PushPointerUp(to, button); });
}

void SceneHarness::Pinch(Vector2 centre, float startDistance, float endDistance, int frames) {
    frames = frames < 1 ? 1 : frames;
    auto fingers = [centre](float distance) {
        const Vector2 half{distance * 0.5f, 0};
        return std::pair{centre - half, centre + half};
    };
    // Named pairs rather than structured bindings: clang 14 cannot capture bindings in lambdas.
    const auto start = fingers(startDistance);
    Deliver([=](World& w) {
        w.input().PushTouchDown(0, start.first);
        w.input().PushTouchDown(1, start.second);
    });
    for (int i = 1; i <= frames; ++i) {
        const auto step = fingers(Lerp(startDistance, endDistance, static_cast<float>(i) / frames));
        Deliver([=](World& w) {
            w.input().PushTouchMove(0, step.first);
            w.input().PushTouchMove(1, step.second);
        });
    }
    const auto end = fingers(endDistance);
    Deliver([=](World& w) {
        w.input().PushTouchUp(0, end.first);
        w.input().PushTouchUp(1, end.second);
    });
}

void SceneHarness::Scroll(Vector2 wheel) {
    Deliver([=](World& w) { w.input().PushWheel(wheel); });
}

void SceneHarness::PressKey(KeyCode key) {
    Deliver([=](World& w) { w.input().PushKey(key, true); });
    Deliver([=](World& w) { w.input().PushKey(key, false); });
}

void SceneHarness::LoseFocus() {
    Deliver([](World& w) {
        w.input().ReleaseAll();
        w.SetApplicationFocus(false);
    });
}

void SceneHarness::GainFocus() {
    Deliver([](World& w) { w.SetApplicationFocus(true); });
}

void SceneHarness::Pause() {
    Deliver([](World& w) { w.SetApplicationPause(true); });
}

void SceneHarness::Resume() {
    Deliver([](World& w) { w.SetApplicationPause(false); });
}

}  // namespace engine
