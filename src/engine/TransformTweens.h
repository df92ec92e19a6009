#pragma once

#include <vector>

#include "engine/Tweens.h"

namespace engine {

class Component;
class GameObject;
class Transform;

// The manager that runs the tweens of a scene object: its world's, or TweenManager::Current()
// when it has none.
TweenManager* TweenManagerOf(const GameObject* object);
TweenManager* TweenManagerOf(const Transform& transform);
TweenManager* TweenManagerOf(const Component& component);

// Transform shortcuts, made with Tweens::On(transform): each runs in the object's world, dies
// with the object and has the transform as its target, so TweenManager::Kill(&transform) stops
// it. A shortcut for another component's property is written the same way, next to its
// component (see Tweens::On).

// World position.
Tween DOMove(Transform& t, Vector3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
Tween DOMoveZ(Transform& t, float to, float duration);
// Local position.
Tween DOLocalMove(Transform& t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
Tween DOLocalMoveZ(Transform& t, float to, float duration);
// Local scale.
Tween DOScale(Transform& t, Vector3 to, float duration);
Tween DOScale(Transform& t, float to, float duration);
Tween DOScaleX(Transform& t, float to, float duration);
Tween DOScaleY(Transform& t, float to, float duration);
Tween DOScaleZ(Transform& t, float to, float duration);
// World or local rotation to Euler angles in degrees.
Tween DORotate(Transform& t, Vector3 eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vector3 eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
// Punches of the local position, scale and rotation (see Tweens::Punch).
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1, bool snapping = false);
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vector3 punchDegrees, float duration, int vibrato = 10,
                      float elasticity = 1);
// Shakes of the local position and rotation (see Tweens::Shake).
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
// Along a path through waypoints, in world or local coordinates (see Tweens::Path).
Tween DOPath(Transform& t, std::vector<Vector3> waypoints, float duration,
             PathOptions options = {});
Tween DOLocalPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                  PathOptions options = {});

}  // namespace engine
