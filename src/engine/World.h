#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/ErrorLog.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace engine {

// Where a frame is; see World::Step.
enum class FramePhase {
    Idle,
    Events,
    FixedSteps,
    FrameSteps,
    Routines,
    Tweens,
    LateSteps,
    Rendering,
    EndOfFrame,
    Cleanup,
};

// The running game: the active scene and the persistent objects, the clock, input, tweens,
// timed routines and scene loading. Step runs one frame:
//   1 events (the event hook; input.BeginFrame first), 2 fixed steps, 3 Start of newly enabled
//   components then Update, in creation order, 4 routines waiting for a frame, seconds or a
//   condition, 5 tweens, 6 LateUpdate, 7 rendering (the render hook), 8 end-of-frame routines,
//   then deferred destruction and scene switches.
// Components added once the frame steps have begun (in Update, routines, LateUpdate) start in
// the next frame; fixed steps reach only components that have had their Start.
class World {
  public:
    using Hook = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped or built, or else the last one made; for code that has no
    // object at hand. Components should prefer their own world().
    static World* Current();

    // --- objects ---
    // A new active object: a root of the active scene, or the last child of `parent`.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* CreateGameObject(std::string name, GameObject* parent) {
        return CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    }
    GameObject* CreateGameObject(std::string name, std::nullptr_t) {
        return CreateGameObject(std::move(name));
    }
    // Clones `original` with its components (field values copied, links into the template
    // redirected, see CloneMap) and children, under the same name. Without a parent the clone
    // is a root of the active scene placed where the original is in the world; with a parent it
    // keeps the original's local values, or its world values when instantiateInWorldSpace.
    // The clone's creation steps run before this returns.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool instantiateInWorldSpace = false);
    // Clones the object of a component or transform and returns the clone's counterpart.
    template <class T>
    T* Instantiate(const T& original, Transform* parent = nullptr,
                   bool instantiateInWorldSpace = false) {
        if constexpr (std::is_same_v<T, Transform>) {
            GameObject* copy = Instantiate(*original.gameObject(), parent, instantiateInWorldSpace);
            return copy ? copy->transform() : nullptr;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Instantiate takes scene parts");
            return dynamic_cast<T*>(
                InstantiateComponent(original, parent, instantiateInWorldSpace));
        }
    }

    // Destroys at the end of the frame (after the end-of-frame routines); until then the object
    // stays in place but gets no further steps. Called between frames: at the end of the next.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys now: disable and destroy steps, routines stopped, tweens killed, removed from
    // its parent. Its memory is kept until the running frame (or outermost engine call) ends,
    // so engine loops and callers up the stack never touch freed memory.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // Keeps the object's whole hierarchy (from its root) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // By path of names: a root name, then child names ("Managers", "Cameras/GameCamera").
    // Roots of the active scene are searched before the persistent ones; inactive objects are
    // found too, objects waiting for destruction are not.
    GameObject* Find(std::string_view path) const;

    // Every component of type T in creation order (ray casts over colliders, cameras); without
    // includeInactive only those on objects active in the hierarchy.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry_) {
            if (!c || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : registry_) {
            if (!c || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    Scene* activeScene() const { return active_.get(); }
    // Grows each time a scene is loaded, so whoever follows the shown scene sees every change
    // (a new scene may reuse an old one's address).
    int sceneLoads() const { return sceneLoads_; }
    Scene& persistentScene() { return persistent_; }

    // --- frame ---
    void Step(float realSeconds);
    FramePhase phase() const { return phase_; }
    bool inFrame() const { return phase_ != FramePhase::Idle; }
    // Filled by the backend or the test harness: platform events into Input and the app
    // events below (step 1); drawing (step 7).
    void SetEventHook(Hook hook) { eventHook_ = std::move(hook); }
    void SetRenderHook(Hook hook) { renderHook_ = std::move(hook); }

    // App events, delivered at once to enabled components of active objects.
    void SetApplicationFocus(bool hasFocus);
    void SetApplicationPause(bool paused);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // A still screen sleeps until input comes. Whatever will change at a known time without
    // moving meanwhile (a clock label) says each frame when that is due, in seconds from now;
    // the sleep then ends no later than the earliest such time. Each Step starts afresh.
    void WakeWithin(double seconds) {
        if (!(seconds >= 0)) seconds = 0;
        if (!wakeWithin_ || seconds < *wakeWithin_) wakeWithin_ = seconds;
    }
    // The earliest wake asked for since the last call, which clears it.
    std::optional<double> TakeWake() { return std::exchange(wakeWithin_, std::nullopt); }

    // --- services ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    // The box colliders that ray casts see (Physics::Raycast).
    PhysicsScene& physics() { return physics_; }
    const PhysicsScene& physics() const { return physics_; }
    TweenManager& tweens() { return tweens_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    // What the world caught and carried on from (see ErrorLog).
    ErrorLog& errors() { return errors_; }

    // Live objects and components (for tests and diagnostics).
    int objectCount() const { return objectCount_; }
    int componentCount() const;

    // While one is open, components added or cloned get their creation steps only when the
    // outermost batch closes, so that fields and links can be set first. Scene builders run
    // inside one.
    class CreationBatch {
      public:
        explicit CreationBatch(World& world);
        ~CreationBatch();
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

      private:
        World& world_;
    };

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    // Keeps destroyed memory alive while engine code is on the stack (see DestroyImmediate).
    class BusyScope {
      public:
        explicit BusyScope(World& world) : world_(world) { ++world_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

      private:
        World& world_;
    };
    class CurrentScope {
      public:
        explicit CurrentScope(World* world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        World* previous_;
        TweenManager* previousTweens_;
    };

    // hierarchy
    std::unique_ptr<GameObject> NewObject(std::string name);
    void AttachObject(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
    std::unique_ptr<GameObject> DetachObject(GameObject& object);
    void Reparent(GameObject& object, GameObject* parent);
    void SetSiblingIndex(GameObject& object, int index);
    void RefreshActivation(GameObject& object);
    static void CollectSubtree(GameObject& object, std::vector<GameObject*>& out);

    // components
    void RegisterComponent(Component& component);
    void UnregisterComponent(Component& component);
    void UpdateLife(Component& component);
    bool Steppable(const Component& component) const;
    Component* InstantiateComponent(const Component& original, Transform* parent,
                                    bool instantiateInWorldSpace);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map,
                                          std::vector<Component*>& clones);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    template <class F>
    void Guarded(Component& component, const char* step, F&& call);

    // destruction
    void FinishDestroy(GameObject& object);
    void FlushPendingDestroys();
    void FlushGraveyard();
    void DestroyScene(Scene& scene);
    void CompactRegistry();

    // scenes (driven by SceneManager)
    void SwitchScene(int index, const std::string& name, const SceneManager::Builder& builder);

    ErrorLog errors_;
    Time time_;
    Input input_;
    Screen screen_;
    PhysicsScene physics_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    std::unique_ptr<Scene> active_;
    int sceneLoads_ = 0;
    Scene persistent_;

    std::vector<Component*> registry_;  // creation order; nullptr where one was destroyed
    std::size_t registryHoles_ = 0;
    int registryWalks_ = 0;  // loops over registry_ outside a frame (app events)
    std::vector<Component*> deferredLife_;
    int batchDepth_ = 0;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int busy_ = 0;
    int objectCount_ = 0;

    Hook eventHook_;
    Hook renderHook_;
    FramePhase phase_ = FramePhase::Idle;
    bool quitRequested_ = false;
    std::optional<double> wakeWithin_;
};

}  // namespace engine
