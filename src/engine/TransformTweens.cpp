/*
 * Builds tweens that animate a transform's position, rotation or scale. Each shortcut pairs a
 * getter and a setter with Tweens::On(t) and passes them to a Tweens factory, which makes the
 * actual tween. The setters are the public ones of Transform, so each written value also
 * invalidates the cached world matrices. The accessors hold the transform by reference, so they
 * must not be called after it is gone; binding the tween to the transform through Tweens::On is
 * what ties the two lifetimes together.
 */
#include "engine/TransformTweens.h"

#include "base/PlatformLog.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// A null object is allowed and gets the current manager, as does an object outside any world. The
// overloads below reduce their argument to its scene object and end up here.
TweenManager* TweenManagerOf(const GameObject* object) {
    if (object && object->world()) return &object->world()->tweens();
    return TweenManager::Current();
}

TweenManager* TweenManagerOf(const Transform& transform) {
    return TweenManagerOf(transform.gameObject());
}

TweenManager* TweenManagerOf(const Component& component) {
    return TweenManagerOf(component.gameObject());
}

namespace {

// Animates one coordinate as a float; axis 0 is x, 1 is y and anything else z. The flag picks
// local or world position for both reading and writing, which must agree or the tween would start
// from a value in the wrong space.
Tween Axis(Transform& t, int axis, float to, float duration, bool local) {
    auto get = [&t, axis, local] {
        const Vector3 p = local ? t.localPosition() : t.position();
        return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    };
    auto set = [&t, axis, local](float v) {
        // The position is read afresh for each write and only one coordinate replaced, so a tween
        // on x and another on y can run together without undoing each other.
        Vector3 p = local ? t.localPosition() : t.position();
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
        if (local) {
            t.SetLocalPosition(p);
        } else {
            t.SetPosition(p);
        }
    };
    return Tweens::To(Tweens::On(t), get, set, to, duration);
}

// Like Axis, but for the local scale only: world scale is derived and has no setter.
Tween ScaleAxis(Transform& t, int axis, float to, float duration) {
    auto get = [&t, axis] {
        const Vector3 s = t.localScale();
        return axis == 0 ? s.x : axis == 1 ? s.y : s.z;
    };
    auto set = [&t, axis](float v) {
        Vector3 s = t.localScale();
        (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = v;
        t.SetLocalScale(s);
    };
    return Tweens::To(Tweens::On(t), get, set, to, duration);
}

// The accessors from here on are shared by the shortcuts for whole vectors and rotations. Each
// captures a reference and reads or writes the live transform, not a copy taken when the tween was
// made.
std::function<Vector3()> GetPosition(Transform& t) {
    return [&t] { return t.position(); };
}
std::function<void(Vector3)> SetPosition(Transform& t) {
    return [&t](Vector3 p) { t.SetPosition(p); };
}
std::function<Vector3()> GetLocalPosition(Transform& t) {
    return [&t] { return t.localPosition(); };
}
std::function<void(Vector3)> SetLocalPosition(Transform& t) {
    return [&t](Vector3 p) { t.SetLocalPosition(p); };
}
std::function<Vector3()> GetLocalScale(Transform& t) {
    return [&t] { return t.localScale(); };
}
std::function<void(Vector3)> SetLocalScale(Transform& t) {
    return [&t](Vector3 s) { t.SetLocalScale(s); };
}
std::function<Quaternion()> GetLocalRotation(Transform& t) {
    return [&t] { return t.localRotation(); };
}
std::function<void(Quaternion)> SetLocalRotation(Transform& t) {
    return [&t](Quaternion q) { t.SetLocalRotation(q); };
}

}  // namespace

// The target is a world point. Each step is converted through the parent as it stands then, so a
// parent that moves meanwhile does not shift the path.
Tween DOMove(Transform& t, Vector3 to, float duration) {
    return Tweens::To(Tweens::On(t), GetPosition(t), SetPosition(t), to, duration);
}

Tween DOMoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, false);
}
Tween DOMoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, false);
}
Tween DOMoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, false);
}

// Works relative to the parent, so the object is carried along when the parent moves during the
// tween.
Tween DOLocalMove(Transform& t, Vector3 to, float duration) {
    return Tweens::To(Tweens::On(t), GetLocalPosition(t), SetLocalPosition(t), to, duration);
}

Tween DOLocalMoveX(Transform& t, float to, float duration) {
    return Axis(t, 0, to, duration, true);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
    return Axis(t, 1, to, duration, true);
}
Tween DOLocalMoveZ(Transform& t, float to, float duration) {
    return Axis(t, 2, to, duration, true);
}

Tween DOScale(Transform& t, Vector3 to, float duration) {
    return Tweens::To(Tweens::On(t), GetLocalScale(t), SetLocalScale(t), to, duration);
}

// Uniform scale: 2 becomes the target (2, 2, 2), whatever the proportions were before.
Tween DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vector3{to, to, to}, duration);
}

Tween DOScaleX(Transform& t, float to, float duration) {
    return ScaleAxis(t, 0, to, duration);
}
Tween DOScaleY(Transform& t, float to, float duration) {
    return ScaleAxis(t, 1, to, duration);
}
Tween DOScaleZ(Transform& t, float to, float duration) {
    return ScaleAxis(t, 2, to, duration);
}

// Reads and writes the world rotation, so the angles are reached in world space even under a
// turned parent. DOLocalRotate passes the same arguments with the local accessors.
Tween DORotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return Tweens::Rotate(
        Tweens::On(t), [&t] { return t.rotation(); }, [&t](Quaternion q) { t.SetRotation(q); },
        eulerDegrees, duration, mode);
}

Tween DOLocalRotate(Transform& t, Vector3 eulerDegrees, float duration, RotateMode mode) {
    return Tweens::Rotate(Tweens::On(t), GetLocalRotation(t), SetLocalRotation(t), eulerDegrees,
                          duration, mode);
}

// Acts on the local position, so the punch vector is measured along the parent's axes and in its
// scale, and the parent can keep moving meanwhile.
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity,
                      bool snapping) {
    return Tweens::Punch(Tweens::On(t), GetLocalPosition(t), SetLocalPosition(t), punch, duration,
                         vibrato, elasticity, snapping);
}

Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Tweens::Punch(Tweens::On(t), GetLocalScale(t), SetLocalScale(t), punch, duration,
                         vibrato, elasticity);
}

Tween DOPunchRotation(Transform& t, Vector3 punchDegrees, float duration, int vibrato,
                      float elasticity) {
    return Tweens::PunchRotation(Tweens::On(t), GetLocalRotation(t), SetLocalRotation(t),
                                 punchDegrees, duration, vibrato, elasticity);
}

// The strength is per local axis: (1, 0, 0) concerns the parent's x axis, not the world's.
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
    return Tweens::Shake(Tweens::On(t), GetLocalPosition(t), SetLocalPosition(t), duration,
                         strength, vibrato, randomness, snapping, fadeOut);
}

Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Tweens::ShakeRotation(Tweens::On(t), GetLocalRotation(t), SetLocalRotation(t), duration,
                                 strength, vibrato, randomness, fadeOut);
}

// The waypoints are world points. The list is taken by value and moved on, so the caller's own
// list stays as it was and a temporary is not copied.
Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathOptions options) {
    return Tweens::Path(Tweens::On(t), GetPosition(t), SetPosition(t), std::move(waypoints),
                        duration, options);
}

// Waypoints are in the parent's space, so the whole path moves, turns and scales with the parent.
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                  PathOptions options) {
    return Tweens::Path(Tweens::On(t), GetLocalPosition(t), SetLocalPosition(t),
                        std::move(waypoints), duration, options);
}

}  // namespace engine
