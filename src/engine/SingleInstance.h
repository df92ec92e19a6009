#pragma once

#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

// The single-instance rule of persistent components reached through a static `i`:
//
//     void X::Awake() {
//         if (!engine::KeepFirstInstance(i, *this)) return;  // a later copy: already gone
//         ...
//     }
//     void X::OnDestroy() { engine::ReleaseInstance(i, *this); }
//
// The first instance becomes `instance` and its object is kept across scene loads; a later one
// destroys its own object at once (its other components never wake) and returns false.
template <class T>
bool KeepFirstInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.world()->DestroyImmediate(self.gameObject());
        return false;
    }
    instance = &self;
    self.world()->DontDestroyOnLoad(self.gameObject());
    return true;
}

// Clears `instance` when it is `self`, so a destroyed world leaves no dangling instance behind.
template <class T>
void ReleaseInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace engine
