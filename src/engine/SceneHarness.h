#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/PlatformEvent.h"
#include "engine/SceneManager.h"
#include "engine/SceneRenderer.h"
#include "engine/World.h"
#include "engine/headless/HeadlessLoop.h"
#include "engine/headless/HeadlessPlatform.h"

namespace engine {

class Camera;

// Drives real scenes without a window, for scene tests: a world on the program's own headless
// loop (runner, event bridge and scene renderer over the headless platform), a screen of a
// given size, exact frame times, and a player's hands. Every gesture is posted as platform
// events that reach the game through the event bridge in the frames it takes, so the game sees
// it exactly as it would on a device:
//   a tap        2 frames: finger (or button) down, then up
//   a drag       frames + 2: down, one move per frame, up
//   a pinch      frames + 2: two fingers down, one move of each per frame, both up
//   back key     2 frames: down, up
//   focus/pause  1 frame
// Gesture frames last `frameTime` each (1/60 s unless set) and count towards elapsed().
// Screen points are Input's: pixels from the bottom-left corner. The screen follows the
// headless drawable, as a window's does: Screen::SetResolution (or the platform's renderer)
// resizes it for good. Once the world asked to quit, steps run no more frames.
class SceneHarness {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Options {
        int screenWidth = 1280;
        int screenHeight = 720;
        float dpi = 96;
        // Taps as a finger (the first touch also presses the pointer) or as the left button.
        bool tapWithTouch = true;
        // Still frames skip drawing, as the windowed program's do.
        bool idle = false;
        // The screen stands for a desktop window of this size: the game cannot resize it.
        bool windowSized = false;
    };

    SceneHarness() : SceneHarness(Options{}) {}
    explicit SceneHarness(Options options);
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    World& world() { return *world_; }
    HeadlessPlatform& platform() { return platform_; }
    SceneRenderer& renderer() { return *renderer_; }
    HeadlessLoop& loop() { return *loop_; }
    Input& input() { return world_->input(); }
    Screen& screen() { return world_->screen(); }

    // --- scenes and time ---
    void RegisterScene(int index, SceneManager::Builder builder, std::string name = {});
    // Builds the scene at once (creation steps included); its start steps run in the next frame.
    void LoadScene(int index);
    void Step(float seconds = kFrame);
    void StepFrames(int frames, float frameSeconds = kFrame);
    // Whole frames of frameSeconds until at least `seconds` have passed.
    void StepSeconds(float seconds, float frameSeconds = kFrame);
    // Steps until `condition` holds (checked before each frame); false when maxSeconds passed.
    bool StepUntil(const std::function<bool()>& condition, float maxSeconds,
                   float frameSeconds = kFrame);
    // Frame time used by gestures.
    void SetFrameTime(float seconds) { frameTime_ = seconds; }
    // Simulated seconds stepped by this harness so far.
    double elapsed() const { return elapsed_; }

    // --- finding ---
    GameObject* Find(std::string_view path) const { return world_->Find(path); }
    // The first component of type T on the object at `path`; nullptr when either is missing.
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The first T anywhere in the active scene, then in the persistent objects.
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        for (Scene* scene : {world_->activeScene(), &world_->persistentScene()}) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
            }
        }
        return nullptr;
    }

    // --- where things are on screen ---
    // The camera that shows the object on screen: the topmost (highest depth) enabled camera
    // that draws the object's layer and has its centre in view.
    Camera* CameraFor(const GameObject& object) const;
    // Where a finger would touch the object: the centre of its box collider when a ray cast
    // there meets that collider first, else the nearest point of its box that another collider
    // does not cover (a neighbour on a higher layer may hide the centre), else its centre; the
    // object's position without a collider. Nothing when no camera shows it.
    std::optional<Vector2> ScreenPointOf(const GameObject& object) const;

    // --- hands ---
    // Taps the object's centre through the camera that shows it; false (and no frame stepped)
    // when no camera shows it.
    bool Tap(const GameObject* object);
    bool Tap(std::string_view path);
    // Taps a world point as seen through the camera on the object at `cameraPath`.
    bool TapWorldPoint(Vector3 world, std::string_view cameraPath);
    void TapScreen(Vector2 screen);
    // One finger from `from` to `to` in `frames` equal moves.
    void Drag(Vector2 from, Vector2 to, int frames, int fingerId = 0);
    // A mouse drag with a button held (1 right, 2 middle), in `frames` equal moves.
    void MouseDrag(Vector2 from, Vector2 to, int frames, int button);
    // Two fingers on a horizontal line through `centre`, from `startDistance` apart to
    // `endDistance` apart in `frames` equal moves.
    void Pinch(Vector2 centre, float startDistance, float endDistance, int frames);
    void Scroll(Vector2 wheel);
    // False (and no frame stepped) for a key no platform key gives.
    bool PressKey(KeyCode key);
    void PressBack() { PressKey(KeyCode::Escape); }
    // Focus loss also lets go of everything held, as a real platform does.
    void LoseFocus();
    void GainFocus();
    void Pause();
    void Resume();

    // Posts the events and steps one frame, in whose event phase they arrive.
    void Deliver(PlatformEvent event) { Deliver(std::vector<PlatformEvent>{std::move(event)}); }
    void Deliver(std::vector<PlatformEvent> events);
    // Platform events at screen points. Buttons: 0 left, 1 right, 2 middle.
    PlatformEvent PointerDown(Vector2 screen, int button = 0) const;
    PlatformEvent PointerUp(Vector2 screen, int button = 0) const;
    PlatformEvent PointerMove(Vector2 screen) const;
    PlatformEvent TouchDown(int finger, Vector2 screen) const;
    PlatformEvent TouchMove(int finger, Vector2 screen) const;
    PlatformEvent TouchUp(int finger, Vector2 screen) const;

    // --- errors ---
    // Every line the world's error log reported while the harness held it, in order.
    const std::vector<std::string>& errors() const { return errors_; }
    // A test that provokes an error says so: lines containing `fragment` are expected, and
    // none appearing is a fault as well.
    void ExpectError(std::string fragment) { expected_.push_back(std::move(fragment)); }
    // Lines no expectation covers, and expectations no line met.
    std::vector<std::string> UnexpectedErrors() const;
    std::vector<std::string> MissingErrors() const;

  private:
    // From a screen point to the platform's drawable pixels (top-left origin).
    Vector2 ToDrawable(Vector2 screen) const;
    PlatformEvent Touch(int finger, Vector2 screen, TouchEventPhase phase) const;
    PlatformEvent Pointer(Vector2 screen, PointerAction action, int button) const;

    Options options_;
    HeadlessPlatform platform_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<HeadlessLoop> loop_;  // let go of the world before it goes
    float frameTime_ = kFrame;
    double elapsed_ = 0;
    std::vector<std::string> errors_;
    std::vector<std::string> expected_;
};

}  // namespace engine
