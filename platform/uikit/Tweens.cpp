/*
 * Forwards tween requests to the manager that belongs to the current engine, and builds property
 * tweens for engine objects on top of that. The object shortcuts go through OnObject, which wraps
 * a property's getter and setter in lambdas holding a Handle, then ties the tween to the object's
 * life. No raw object pointer is kept in a tween, so an object may be destroyed while its tween is
 * pending.
 */
#include "platform/uikit/Tweens.h"

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

TweenManager& Tweens::Manager() {
  // Get makes the runtime when an engine exists without one, so even Kill or KillAll can create
  // it. It returns null without an engine or while the runtime is being made; the fallback covers
  // both.
  if (UiRuntime* ui = UiRuntime::Get()) return ui->GetTweens();
  return TweenManager::Current();
}

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return Manager().To(std::move(g), std::move(s), end, duration);
}
Tween Tweens::Sequence() { return Manager().Sequence(); }

Tween& Tweens::SetTarget(Tween& tween, const Object* target) {
  Handle<const Object> h(target);
  // The predicate captures the handle by value, so it can still be asked after the target is gone.
  return tween.SetTarget([h] { return h.IsAlive(); });
}

namespace {
// A tween on one object's property; a dead or missing object makes a tween that does nothing.
template <class T, class V, class Get, class Set>
Tween OnObject(T* target, V end, float duration, Get get, Set set) {
  Handle<T> h(target);
  // V is spelled out in the std::function types because a bare lambda would leave the choice
  // between the To overloads to implicit conversions.
  Tween t = Tweens::Manager().To(std::function<V()>([h, get] {
                                   T* p = h.Get();
                                   // The zero value only keeps the getter callable once the object
                                   // is gone; the setter below then writes nothing.
                                   return p ? get(*p) : V{};
                                 }),
                                 std::function<void(V)>([h, set](V v) {
                                   if (T* p = h.Get()) set(*p, v);
                                 }),
                                 end, duration);
  // Killing at once means a null target gives back an inactive tween, so callers can still chain
  // settings without checking for null.
  if (!target) t.Kill();
  return Tweens::SetTarget(t, target);
}
}  // namespace

Tween Tweens::DOMove(Transform* t, Vector3 end, float duration) {
  return OnObject(
      t, end, duration, [](Transform& x) { return x.GetPosition(); },
      [](Transform& x, Vector3 v) { x.SetPosition(v); });
}
Tween Tweens::DOLocalMove(Transform* t, Vector3 end, float duration) {
  return OnObject(
      t, end, duration, [](Transform& x) { return x.GetLocalPosition(); },
      [](Transform& x, Vector3 v) { x.SetLocalPosition(v); });
}
Tween Tweens::DOScale(Transform* t, Vector3 end, float duration) {
  return OnObject(
      t, end, duration, [](Transform& x) { return x.GetLocalScale(); },
      [](Transform& x, Vector3 v) { x.SetLocalScale(v); });
}
// One factor for all three axes: an end of 3 becomes {3, 3, 3}, z included.
Tween Tweens::DOScale(Transform* t, float end, float duration) { return DOScale(t, Vector3{end, end, end}, duration); }
Tween Tweens::DOAnchorPos(RectTransform* t, Vector2 end, float duration) {
  return OnObject(
      t, end, duration, [](RectTransform& x) { return x.GetAnchoredPosition(); },
      [](RectTransform& x, Vector2 v) { x.SetAnchoredPosition(v); });
}
Tween Tweens::DOSizeDelta(RectTransform* t, Vector2 end, float duration) {
  return OnObject(
      t, end, duration, [](RectTransform& x) { return x.GetSizeDelta(); },
      [](RectTransform& x, Vector2 v) { x.SetSizeDelta(v); });
}
Tween Tweens::DOFade(CanvasGroup* t, float end, float duration) {
  return OnObject(
      t, end, duration, [](CanvasGroup& x) { return x.alpha; }, [](CanvasGroup& x, float v) { x.alpha = v; });
}
Tween Tweens::DOFade(Graphic* t, float end, float duration) {
  return OnObject(
      t, end, duration, [](Graphic& x) { return x.GetColor().a; },
      [](Graphic& x, float v) {
        // The colour is read again at every step and only its alpha replaced, so red, green and
        // blue changes made by other code during the fade survive.
        Color c = x.GetColor();
        c.a = v;
        x.SetColor(c);
      });
}
Tween Tweens::DOColor(Graphic* t, Color end, float duration) {
  return OnObject(
      t, end, duration, [](Graphic& x) { return x.GetColor(); }, [](Graphic& x, Color v) { x.SetColor(v); });
}

// Returns the manager's count of tweens matched by id; with complete set they jump to their end
// values first.
int Tweens::Kill(const std::string& id, bool complete) { return Manager().KillById(id, complete); }
void Tweens::KillAll(bool complete) { Manager().KillAll(complete); }

}  // namespace Platform
