#pragma once
// Tween shortcuts on the current engine's tween manager (UiRuntime.h). Main thread only.
//
// The object shortcuts tie the tween to the object (it stops when the object dies) and read the start
// value when their delay has passed.
#include <functional>
#include <string>

#include "platform/uikit/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class Object;
class RectTransform;
class Transform;

class Tweens {
 public:
  // The manager the shortcuts use: the current engine's, or a detached one when there is no engine.
  static TweenManager& Manager();

  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  static Tween Sequence();

  static Tween DOMove(Transform* target, Vector3 endValue, float duration);
  static Tween DOLocalMove(Transform* target, Vector3 endValue, float duration);
  static Tween DOScale(Transform* target, Vector3 endValue, float duration);
  static Tween DOScale(Transform* target, float endValue, float duration);
  static Tween DOAnchorPos(RectTransform* target, Vector2 endValue, float duration);
  static Tween DOSizeDelta(RectTransform* target, Vector2 endValue, float duration);
  static Tween DOFade(CanvasGroup* target, float endValue, float duration);
  static Tween DOFade(Graphic* target, float endValue, float duration);
  static Tween DOColor(Graphic* target, Color endValue, float duration);

  // Ties any tween to an object's life.
  static Tween& SetTarget(Tween& tween, const Object* target);

  static int Kill(const std::string& id, bool complete = false);
  static void KillAll(bool complete = false);
};

}  // namespace Platform
