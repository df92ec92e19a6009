/*
 * Poses a hierarchy of scene objects from keyframed curves, and builds the three clips that
 * animate a tile's lock. Applying a clip resolves each track's path from the root, samples its
 * curve at the given time and writes the value straight to the target. No playback state is kept
 * here, so the caller supplies the time. The lock clips are plain data with paths that must match
 * the hierarchy they are later applied to.
 */
#include "engine/AnimationClip.h"

#include <limits>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/UIImage.h"

namespace engine {

void AnimationClip::Apply(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        GameObject* target = &root;
        // An empty path means the root itself; a path that finds nothing skips just that track,
        // and the rest still apply.
        if (!track.path.empty()) {
            Transform* found = root.transform()->Find(track.path);
            if (found == nullptr) continue;
            target = found->gameObject();
        }
        const float v = track.curve.Evaluate(time);
        Transform* t = target->transform();
        // Read anew for every track, so an X track followed by a Y track on one object keeps both
        // results.
        Vector3 p = t->localPosition();
        Vector3 s = t->localScale();
        switch (track.property) {
            case AnimatedProperty::LocalPositionX:
                t->SetLocalPosition({v, p.y, p.z});
                break;
            case AnimatedProperty::LocalPositionY:
                t->SetLocalPosition({p.x, v, p.z});
                break;
            case AnimatedProperty::LocalPositionZ:
                t->SetLocalPosition({p.x, p.y, v});
                break;
            case AnimatedProperty::LocalScale:
                t->SetLocalScale({v, v, v});
                break;
            case AnimatedProperty::LocalScaleX:
                t->SetLocalScale({v, s.y, s.z});
                break;
            case AnimatedProperty::LocalScaleY:
                t->SetLocalScale({s.x, v, s.z});
                break;
            case AnimatedProperty::LocalRotationZ:
                // Overwrites the whole rotation: any tilt about X or Y is reset to 0.
                t->SetLocalEulerAngles({0, 0, v});
                break;
            case AnimatedProperty::SpriteAlpha:
                if (auto* sprite = target->GetComponent<Sprite>()) {
                    sprite->color.a = v;
                } else if (auto* image = target->GetComponent<UIImage>()) {
                    image->color.a = v;
                }
                break;
            case AnimatedProperty::Active: {
                // Curves carry floats, so 0.5 is the threshold: 0.5 switches on, 0.49 off.
                const bool on = v >= 0.5f;
                if (target->activeSelf() != on) target->SetActive(on);
                break;
            }
        }
    }
}

std::vector<AnimationClip> MakeTileLockClips(const std::string& lockPath,
                                             const std::string& decorationPath,
                                             const std::string& shacklePath) {
    AnimationClip show{"ShowLock", 0.4f, false, {}};
    show.tracks.push_back({lockPath, AnimatedProperty::Active, AnimationCurve::Linear(0, 1, 1, 1)});
    // Grows past full size to 1.15 at 0.25 s, then settles at 1 as the clip ends.
    show.tracks.push_back(
        {lockPath, AnimatedProperty::LocalScale,
         AnimationCurve(std::vector<Vector2>{{0, 0}, {0.25f, 1.15f}, {0.4f, 1}})});
    show.tracks.push_back(
        {lockPath, AnimatedProperty::SpriteAlpha, AnimationCurve::Linear(0, 0, 0.2f, 1)});

    AnimationClip hide{"HideLock", 0.35f, false, {}};
    hide.tracks.push_back(
        {lockPath, AnimatedProperty::LocalScale, AnimationCurve::Linear(0, 1, 0.35f, 1.4f)});
    hide.tracks.push_back(
        {lockPath, AnimatedProperty::SpriteAlpha, AnimationCurve::Linear(0, 1, 0.35f, 0)});
    {
        // Shown until the very end of the fade.
        AnimationCurve active;
        // The infinite out tangent holds 1 until the last key. A straight line from 1 to 0 would
        // drop below 0.5 after 0.175 s and hide the lock mid-fade.
        active.AddKey({0, 1, 0, std::numeric_limits<float>::infinity()});
        active.AddKey({0.35f, 0, 0, 0});
        hide.tracks.push_back({lockPath, AnimatedProperty::Active, active});
    }

    // An empty path must add no tracks, since Apply would take it as the root and move and fade
    // that.
    if (!shacklePath.empty()) {
        show.tracks.push_back(
            {shacklePath, AnimatedProperty::SpriteAlpha, AnimationCurve::Linear(0, 0, 0.2f, 1)});
        // Constant 0 brings the shackle back down after HideLock, which leaves it raised by 0.12.
        show.tracks.push_back(
            {shacklePath, AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 0)});
        // Up by a tenth of a unit (the shackle's own height) in the first third, then fading.
        hide.tracks.push_back(
            {shacklePath, AnimatedProperty::LocalPositionY,
             AnimationCurve(std::vector<Vector2>{{0, 0}, {0.12f, 0.1f}, {0.35f, 0.12f}})});
        hide.tracks.push_back(
            {shacklePath, AnimatedProperty::SpriteAlpha,
             AnimationCurve(std::vector<Vector2>{{0, 1}, {0.12f, 1}, {0.35f, 0}})});
    }

    // The pulse begins and ends at scale 1, so starting over shows no jump.
    AnimationClip unlocking{"Unlocking", 1.6f, true, {}};
    unlocking.tracks.push_back({decorationPath, AnimatedProperty::LocalScale,
                                AnimationCurve(std::vector<Vector2>{
                                    {0, 1}, {0.4f, 1.06f}, {0.8f, 1}, {1.2f, 0.96f}, {1.6f, 1}})});
    return {show, hide, unlocking};
}

}  // namespace engine
