/*
 * Converts the viewport point to world space at start and in every late update; without a camera,
 * nothing moves.
 */
#include "menu/ViewAnchor.h"

#include "engine/Camera.h"
#include "engine/Transform.h"

void ViewAnchor::Place() {
    if (!camera) return;
    const engine::Vector3 at = camera->ViewportToWorldPoint({viewport.x, viewport.y, 0});
    engine::Transform* t = transform();
    t->SetPosition({at.x + offset.x, at.y + offset.y, t->position().z});
}
