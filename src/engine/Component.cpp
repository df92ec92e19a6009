/*
 * Carries out the calls a component makes through its world: switching on or off, and starting or
 * stopping routines. The world is reached through the owning game object, so on an unattached
 * component the routine calls do nothing and StartRoutine returns an empty handle.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/World.h"

namespace engine {

// Only the enabled flag is taken over; the object pointer, registry slot, routine count and life
// flags keep their defaults, so a clone starts unattached.
Component::Component(const Component& other) : Object(other, 0), enabled_(other.enabled_) {}

Component::~Component() = default;

World* Component::world() const {
    return gameObject_ ? gameObject_->world() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (World* w = world(); w && registryIndex_ != kNotRegistered) {
        World::BusyScope busy(*w);
        w->UpdateLife(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return onEnabled_;
}

bool Component::pendingDestroy() const {
    return pendingDestroy_ || dying_ || (gameObject_ && gameObject_->pendingDestroy());
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* w = world();
    if (!w) return {};
    return w->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* w = world()) w->routines().Stop(handle, this);
}

void Component::StopAllRoutines() {
    if (World* w = world()) w->routines().StopAll(this);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is released with free, which accepts
    // the null of a failed call.
    std::free(demangled);
    return name;
}

}  // namespace engine
