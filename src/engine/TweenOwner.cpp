/*
 * Looks up a tween's manager once, when the owner is named, and stores the scene part beside it; a
 * transform stands in for its game object, which must exist.
 */
#include "engine/TweenOwner.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/TransformTweens.h"

namespace engine {

TweenOwner::TweenOwner(const Component& component)
    : manager_(TweenManagerOf(component)), object_(&component) {}

TweenOwner::TweenOwner(const GameObject& object)
    : manager_(TweenManagerOf(&object)), object_(&object) {}

TweenOwner::TweenOwner(const Transform& transform) : TweenOwner(*transform.gameObject()) {}

TweenOwner::TweenOwner(TweenManager& manager) : manager_(&manager) {}

}  // namespace engine
