#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/CloneMap.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a scene object. The world calls its steps in this order:
//   Awake      once, when it is added to an active object (or when its object first becomes
//              active; for a scene or a creation batch, once the whole batch exists)
//   OnEnable   each time it becomes enabled on an active object (right after Awake the first time)
//   Start      once, before its first frame step (the first frame after it was enabled)
//   FixedUpdate, Update, LateUpdate   every fixed step / frame while enabled and active
//   OnDisable  when its flag is cleared or its object stops being active, and before OnDestroy
//   OnDestroy  once, when it or its object is destroyed (only if Awake ran)
//   OnApplicationFocus / OnApplicationPause   app events, while enabled and active
// Components of inactive objects get no steps.
//
// Every concrete component derives from Cloneable<Self> (or Cloneable<Self, Base>), which
// copies its fields when its object is cloned.
class Component : public Object {
  public:
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;  // defined in GameObject.h
    World* world() const;

    // The component's own switch; its steps run only while it is on and its object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Destroy was called on it or on its object; it goes at the end of the frame.
    bool pendingDestroy() const;

    // Shortcuts to the components of the own object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts a timed routine owned by this component; its first step runs before this returns.
    // Refused (with a log line, empty handle) while the object is not active or is destroyed.
    // The routine ends when this component or its object is destroyed, or when its object is
    // deactivated; switching only the component off does not stop it.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // A copy with the same field values, not yet attached (see Cloneable).
    virtual std::unique_ptr<Component> Clone() const = 0;

    // The demangled class name, for log lines.
    std::string typeName() const;

  protected:
    Component() = default;
    // Copies the fields of a component for a clone: the enabled flag is kept, the life state
    // and the routines are not.
    Component(const Component& other);

    // After a clone: redirect links into the cloned template to the clone's own parts.
    virtual void RemapLinks(const CloneMap& map) { (void)map; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }

  private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    static constexpr std::size_t kNotRegistered = static_cast<std::size_t>(-1);

    GameObject* gameObject_ = nullptr;
    std::size_t registryIndex_ = kNotRegistered;  // slot in the world's creation-order list
    int routineCount_ = 0;                        // live routines owned by this component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnabled_ = false;     // OnEnable ran and OnDisable has not since
    bool lifeDeferred_ = false;  // waits for its creation batch to close
    bool pendingDestroy_ = false;
    bool dying_ = false;  // its destroy steps are running
};

// Gives a component its Clone by copy construction. Use Cloneable<Self> for a direct component
// and Cloneable<Self, Base> below another component class.
template <class Derived, class Base = Component>
class Cloneable : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

// The template members above need the complete GameObject.
#include "engine/GameObject.h"
