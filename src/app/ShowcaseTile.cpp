/*
 * Assembles one tile as a small tree of objects and returns pointers to the parts that callers
 * change later. Parts under Content turn with it, while shadow, lock and decoration hang on the
 * tile itself and stay put. Smaller z is nearer the viewer, so the z offsets set the stacking.
 */
#include "app/ShowcaseTile.h"

#include "app/ShowcaseArt.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Sprite.h"
#include "engine/TileRenderer.h"
#include "engine/World.h"

ShowcaseTile ShowcaseTile::Build(engine::World& world, engine::Transform* parent,
                                 engine::Vector3 localPosition, float scale, int faceId) {
    using engine::Vector3;
    ShowcaseTile t;
    t.object = world.CreateGameObject("Tile", parent);
    engine::Transform* root = t.object->transform();
    root->SetLocalPosition(localPosition);
    root->SetLocalScale({scale, scale, scale});
    // The collider takes the unscaled block size, because the root's scale already applies to it.
    auto* collider = t.object->AddComponent<engine::BoxCollider>();
    collider->size = {kWidth, kHeight, kDepth};

    t.content = world.CreateGameObject("Content", t.object)->transform();
    engine::GameObject* block = world.CreateGameObject("Block", t.content);
    t.block = block->AddComponent<engine::TileRenderer>();
    t.block->blockSize = {kWidth, kHeight, kDepth};

    engine::GameObject* face = world.CreateGameObject("Face", t.content);
    // With kDepth 0.3 the block's front is at z -0.15 and the face at -0.16. The decoration
    // follows at -0.19, the lock at -0.20 and its shackle at -0.205.
    face->transform()->SetLocalPosition({0, 0.02f, -kDepth * 0.5f - 0.01f});
    t.face = face->AddComponent<engine::Sprite>();
    t.face->collection = "faces";
    t.face->spriteId = faceId;

    engine::GameObject* shadow = world.CreateGameObject("Shadow", t.object);
    // Behind the block's back at z 0.15, and outside Content so that its offset keeps its
    // direction while the tile turns.
    shadow->transform()->SetLocalPosition({0.1f, -0.1f, kDepth * 0.5f + 0.02f});
    t.shadow = shadow->AddComponent<engine::Sprite>();
    t.shadow->collection = engine::TileArt::kCollection;
    t.shadow->spriteId = engine::TileArt::kShadow;

    engine::GameObject* lock = world.CreateGameObject("Lock", t.object);
    // The lock and the decoration are face-sized pictures over the face.
    lock->transform()->SetLocalPosition({0, 0.02f, -kDepth * 0.5f - 0.05f});
    t.lock = lock->AddComponent<engine::Sprite>();
    t.lock->collection = ShowcasePictures::kCollection;
    t.lock->spriteId = ShowcasePictures::kPadlock;
    engine::GameObject* shackle = world.CreateGameObject("Shackle", lock);
    shackle->transform()->SetLocalPosition({0, 0, -0.005f});
    auto* shackleSprite = shackle->AddComponent<engine::Sprite>();
    shackleSprite->collection = ShowcasePictures::kCollection;
    shackleSprite->spriteId = ShowcasePictures::kShackle;
    lock->SetActive(false);

    t.decoration = world.CreateGameObject("Decoration", t.object);
    t.decoration->transform()->SetLocalPosition({0, 0.02f, -kDepth * 0.5f - 0.04f});
    engine::GameObject* rock = world.CreateGameObject("Rock", t.decoration);
    for (int side = 0; side < 2; ++side) {
        // Both ribbons hang under Rock, so moving that one object moves the pair.
        engine::GameObject* ribbon = world.CreateGameObject(side == 0 ? "Left" : "Right", rock);
        ribbon->transform()->SetLocalPosition({side == 0 ? -0.02f : 0.02f, 0, 0});
        auto* s = ribbon->AddComponent<engine::Sprite>();
        s->collection = ShowcasePictures::kCollection;
        s->spriteId = side == 0 ? ShowcasePictures::kRibbonLeft : ShowcasePictures::kRibbonRight;
    }
    t.decoration->SetActive(false);

    t.animator = t.object->AddComponent<engine::Animator>();
    // The clips find their targets by these paths from the tile, so they must match the object
    // names given above.
    t.animator->clips = engine::MakeTileLockClips("Lock", "Decoration/Rock", "Lock/Shackle");
    // Callers must enable the animator before a lock clip can play.
    t.animator->SetEnabled(false);
    return t;
}
