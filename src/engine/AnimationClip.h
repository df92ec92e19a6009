#pragma once

#include <string>
#include <vector>

#include "engine/AnimationCurve.h"

namespace engine {

class GameObject;

// What a track of a clip drives.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScale,  // all three axes alike
    LocalScaleX,
    LocalScaleY,
    LocalRotationZ,  // degrees about the object's z axis (x and y stay 0)
    SpriteAlpha,     // the alpha of the object's Sprite (or UIImage)
    Active,          // shown while the curve is at 0.5 or above
};

// One property of one object below the animator (`path` of child names; empty: the animator's
// own object) along a curve over the clip's time in seconds.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalScale;
    AnimationCurve curve;
};

// A short animation: tracks over `length` seconds, played once (holding its last values) or
// looping. Starting it by a trigger of the same name (see Animator).
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Writes every track's value at `time` seconds into the objects below `root`. Tracks whose
    // object does not exist are skipped.
    void Apply(GameObject& root, float time) const;
};

// The lock clips of a tile, driving the lock picture at `lockPath` (a sprite, hidden until
// shown) and the decoration at `decorationPath` (an object inside the decoration holder, so the
// holder keeps its own placement):
//   "ShowLock"   the lock pops in (scale 0 to 1.15 to 1, alpha 0 to 1) in 0.4 s
//   "HideLock"   it swells and fades out in 0.35 s, then is hidden
//   "Unlocking"  the decoration rocks gently, looping every 1.6 s
// A lock drawn in two pictures has its shackle at `shacklePath` (a sprite below the lock, at
// the lock's place): it fades with the lock and springs open as the lock is hidden.
std::vector<AnimationClip> MakeTileLockClips(const std::string& lockPath,
                                             const std::string& decorationPath,
                                             const std::string& shacklePath = {});

}  // namespace engine
