/*
 * Walks parent links to answer questions about an object's place in the tree, and hands activation
 * changes and new components on to the World.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

// Only a root carries scene_, so the walk climbs to the topmost object and reads it there, or
// returns null if that root has none.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->scene_;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return components_[static_cast<std::size_t>(index)].get();
}

bool GameObject::pendingDestroy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o->pendingDestroy_ || o->dying_) return true;
    }
    return false;
}

void GameObject::SetActive(bool active) {
    if (destroyed() || dying_ || activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back link and the ownership are in place before the World hears of the component, so it
    // can reach its object from the start.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // A component added to an object that is being destroyed just goes with it.
    if (!destroyed() && !dying_) world_->RegisterComponent(c);
}

}  // namespace engine
