#include "play/ObjectAABB.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "play/PuzzleTileView.h"

namespace {

// A collider's world box, moved to the tile's own local position: the box's size at the board's
// scale around the place the tile has in the owner's space.
engine::Bounds BoxAt(const engine::BoxCollider* collider, engine::Vector3 localPosition) {
    engine::Bounds b = collider != nullptr ? collider->bounds() : engine::Bounds{};
    b.center = localPosition;
    return b;
}

// Where a tile rests on the board, not where it is on its way: the zoom's reference is taken
// when the last-listed tile lands, while others may still be flying in from off screen, and a
// box around those would hold the board off centre for the rest of the level.
engine::Vector3 RestingPlace(const engine::GameObject& child) {
    const auto* tile = child.GetComponent<PuzzleTileView>();
    return tile != nullptr ? tile->placementPosition : child.transform()->localPosition();
}

}  // namespace

bool ObjectAABB::RecalculateBounds() {
    engine::GameObject* owner = gameObject();
    if (owner->childCount() == 0) return false;
    engine::GameObject* first = owner->GetChild(0);
    bounds = BoxAt(first->GetComponent<engine::BoxCollider>(), RestingPlace(*first));
    for (PuzzleTileView* tile : owner->GetComponentsInChildren<PuzzleTileView>(true)) {
        if (tile->gameObject() == owner) continue;
        if (tile->tileData.layer != 0 || tile->tileData.type == TileType::IMMOBILE) continue;
        bounds.Encapsulate(BoxAt(tile->boxCollider, tile->placementPosition));
    }
    return true;
}

engine::Bounds ObjectAABB::WorldBounds() {
    if (_transform == nullptr) _transform = transform();
    worldBounds = engine::Bounds(_transform->TransformPoint(bounds.center),
                                 engine::Vector3::Scale(bounds.size, _transform->lossyScale()));
    return worldBounds;
}

void ObjectAABB::RemapLinks(const engine::CloneMap& map) {
    map.Remap(mainCamera);
    map.Remap(_transform);
}
