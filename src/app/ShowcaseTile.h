#pragma once

#include "engine/Math.h"

namespace engine {
class Animator;
class GameObject;
class Sprite;
class TileRenderer;
class Transform;
class World;
}  // namespace engine

// One tile object as the showcase builds it (and as a tile template can be laid out):
//   Tile (box collider)
//     Content      the turning part: rotation (0, 180, 0) is face down
//       Block      TileRenderer
//       Face       Sprite of "faces", just in front of the block
//     Shadow       Sprite, below and right of the block, behind it
//     Lock         padlock Sprite, hidden until the lock clip shows it
//       Shackle    its shackle, drawn apart so that it can spring open
//     Decoration   holder of the two ribbon pictures of an unlocking tile (hidden)
//       Rock       what the "Unlocking" clip rocks
// with an Animator (lock clips, switched off until needed) on the tile itself.
struct ShowcaseTile {
    engine::GameObject* object = nullptr;
    engine::Transform* content = nullptr;
    engine::TileRenderer* block = nullptr;
    engine::Sprite* face = nullptr;
    engine::Sprite* shadow = nullptr;
    engine::Sprite* lock = nullptr;
    engine::GameObject* decoration = nullptr;
    engine::Animator* animator = nullptr;

    // Block size in local units (before the tile's scale).
    static constexpr float kWidth = 1.0f;
    static constexpr float kHeight = 1.3f;
    static constexpr float kDepth = 0.3f;

    static ShowcaseTile Build(engine::World& world, engine::Transform* parent,
                              engine::Vector3 localPosition, float scale, int faceId);
};
