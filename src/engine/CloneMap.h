#pragma once

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// Original -> copy, for every object and component of a cloned hierarchy. A component whose
// fields link to objects inside its own template overrides Component::RemapLinks and passes
// those fields to Remap, so that a clone links to its own parts instead of the template's.
// Links to anything outside the cloned hierarchy are left as they are.
class CloneMap {
  public:
    GameObject* Find(const GameObject* original) const {
        auto it = objects_.find(original);
        return it == objects_.end() ? nullptr : it->second;
    }
    Component* Find(const Component* original) const {
        auto it = components_.find(original);
        return it == components_.end() ? nullptr : it->second;
    }
    Transform* Find(const Transform* original) const;

    template <class T>
    void Remap(T*& link) const {
        if (!link) return;
        if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject> ||
                      std::is_same_v<std::remove_const_t<T>, Transform>) {
            if (auto* copy = Find(link)) link = copy;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Remap takes links to scene parts");
            if (auto* copy = Find(static_cast<const Component*>(link))) {
                if (auto* typed = dynamic_cast<T*>(copy)) link = typed;
            }
        }
    }
    template <class T>
    void Remap(std::vector<T*>& links) const {
        for (auto& link : links)
            Remap(link);
    }
    template <class T>
    void Remap(Weak<T>& link) const {
        T* p = link.get();
        Remap(p);
        link.Reset(p);
    }

  private:
    friend class World;
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
