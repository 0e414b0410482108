#pragma once
// Tweens of a Transform: moves, scales, rotations and a position shake. Each is bound to the
// transform's GameObject (it dies quietly with it) and made on the active scene; a null
// transform gives a dead handle. Positions and Euler angles in world units and degrees.

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

enum class RotateMode {
    Fast,           // each Euler angle turns the short way round (at most 180 degrees)
    FastBeyond360,  // the angles change exactly by end - start (full turns allowed)
};

Tween DOMove(Transform* t, const Vector3& end, float duration);
Tween DOMoveX(Transform* t, float end, float duration);
Tween DOMoveY(Transform* t, float end, float duration);
Tween DOMoveZ(Transform* t, float end, float duration);
Tween DOLocalMove(Transform* t, const Vector3& end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);
// Local scale.
Tween DOScale(Transform* t, const Vector3& end, float duration);
Tween DOScale(Transform* t, float end, float duration);
// World (DORotate) or local (DOLocalRotate) rotation, by Euler angles. With SetRelative the
// angles are added to the start as given, in either mode.
Tween DORotate(Transform* t, const Vector3& endEuler, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& endEuler, float duration,
                    RotateMode mode = RotateMode::Fast);
// Shakes the local position around where it is when the shake starts, and ends there.
// strength: largest offset (per axis for the Vector3 form); vibrato: swings per second;
// randomness: 0 (straight back and forth) to 180 degrees; fadeOut: swings shrink to nothing.
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
