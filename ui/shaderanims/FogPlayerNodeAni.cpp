/*
 * Builds the node's tween sequence and carries its curves and floats between the component and a
 * JSON file. Start must run before PlayAnimation, because the return and settle steps end at the
 * origin it stores. Export and import both work on a FogPlayerNodeAniSetting filled from the
 * component: export writes that record out, while import overwrites it from the file and copies it
 * back only once the whole text has been read. DescribeJson fixes the keys for both directions.
 */
#include "ui/shaderanims/FogPlayerNodeAni.h"

#include <stdexcept>

#include "platform/engine/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/uikit/AnimationCurveJson.h"
#include "platform/uikit/Tweens.h"

using Platform::AnimationCurve;
using Platform::JsonMapper;
using Platform::JsonStatus;
using Platform::Tween;
using Platform::Tweens;
using Platform::Vector3;

// Keep the leading slash: SettingsFilePath adds no separator of its own.
std::string FogPlayerNodeAni::FogPlayerAniPath = "/Config/Misty/FogPlayerAni.json";

namespace {
Tween Eased(Tween tween, const std::shared_ptr<AnimationCurve>& curve) {
  if (curve)
    tween.SetEase(curve);
  else
    tween.SetEase(Platform::Ease::Linear);
  return tween;
}
}  // namespace

void FogPlayerNodeAni::Start() {
  originScale = GetTransform()->GetLocalScale();
  originPosition = GetTransform()->GetLocalPosition();
}

Tween FogPlayerNodeAni::PlayAnimation() {
  // Target is checked before the sequence is created, so a throw leaves no half-built tween
  // behind.
  Platform::Transform* target = Target.Get();
  if (!target) throw std::runtime_error("[FogPlayerNodeAni] PlayAnimation: Target is not set");
  Platform::Transform* node = GetTransform();
  const Vector3 targetPosition = target->GetLocalPosition();
  Tween seq = Tweens::Sequence();
  Tweens::SetTarget(seq, GetGameObject());
  // With the default times the steps start at 0, 0.4, 0.9, 1.9, 2.3 and 3.3 s, and the whole runs
  // 3.7 s.
  seq.Append(Eased(Tweens::DOScale(node, upScale, upScaleTime), prepareScaleCurve));
  seq.AppendInterval(upScaleInterval);
  seq.Append(Eased(Tweens::DOLocalMove(node, targetPosition, attackTime), attackMoveCurve));
  seq.Join(Eased(Tweens::DOScale(node, attackScale, attackTime), attackScaleCurve));
  seq.AppendInterval(attackInterval);
  seq.Append(Eased(Tweens::DOLocalMove(node, originPosition, backTime), backMoveCurve));
  seq.Join(Eased(Tweens::DOScale(node, upScale, backTime), backScaleCurve));
  seq.AppendInterval(backInterval);
  // Join starts this with the last appended step, the pause, so the tail lasts as long as the
  // longer of the two: a pause of 0.2 and a settle of 0.4 take 0.4 s.
  seq.Join(Eased(Tweens::DOScale(node, originScale, downScaleTime), doneScaleCurve));
  return seq;
}

std::string FogPlayerNodeAni::SettingsFilePath() { return Platform::Application::PersistentDataPath() + FogPlayerAniPath; }

void FogPlayerNodeAni::ExportAnimation() {
  FogPlayerNodeAniSetting setting(*this);
  std::string text;
  // The text is complete before the file is touched, so a value JSON refuses leaves the old file
  // as it was.
  if (JsonStatus s = JsonMapper::ToJson(setting, text); !s)
    throw std::runtime_error("[FogPlayerNodeAni] ExportAnimation: " + s.Message());
  // With an empty data folder the joined path would start at the root of the file system.
  if (Platform::Application::PersistentDataPath().empty())
    throw std::runtime_error("[FogPlayerNodeAni] ExportAnimation: there is no data folder");
  if (JsonStatus s = JsonMapper::WriteFile(SettingsFilePath(), text, true); !s)
    throw std::runtime_error("[FogPlayerNodeAni] ExportAnimation: " + s.Message());
}

void FogPlayerNodeAni::ImportAnimation() {
  if (Platform::Application::PersistentDataPath().empty())
    throw std::runtime_error("[FogPlayerNodeAni] ImportAnimation: there is no data folder");
  std::string text;
  if (JsonStatus s = JsonMapper::ReadFile(SettingsFilePath(), text); !s)
    throw std::runtime_error("[FogPlayerNodeAni] ImportAnimation: " + s.Message());
  FogPlayerNodeAniSetting setting(*this);  // keys missing from the file keep the current values
  if (JsonStatus s = JsonMapper::FromJsonOverwrite(text, setting); !s)
    throw std::runtime_error("[FogPlayerNodeAni] ImportAnimation: " + SettingsFilePath() + ": " + s.Message());
  setting.ApplyTo(*this);
}

void FogPlayerNodeAniSetting::DescribeJson(Platform::JsonFields<FogPlayerNodeAniSetting>& f) {
  using S = FogPlayerNodeAniSetting;
  f.Field("prepareScaleCurve", &S::prepareScaleCurve)
      .Field("attackMoveCurve", &S::attackMoveCurve)
      .Field("attackScaleCurve", &S::attackScaleCurve)
      .Field("backMoveCurve", &S::backMoveCurve)
      .Field("backScaleCurve", &S::backScaleCurve)
      .Field("doneScaleCurve", &S::doneScaleCurve)
      .Field("Target", &S::Target)
      .Field("upScale", &S::upScale)
      .Field("upScaleTime", &S::upScaleTime)
      .Field("upScaleInterval", &S::upScaleInterval)
      .Field("attackScale", &S::attackScale)
      .Field("attackTime", &S::attackTime)
      .Field("attackInterval", &S::attackInterval)
      .Field("backTime", &S::backTime)
      .Field("backInterval", &S::backInterval)
      .Field("downScaleTime", &S::downScaleTime);
}

Platform::JsonStatus Platform::JsonTraits<Platform::Handle<Platform::Transform>>::Write(const Handle<Transform>& v,
                                                                                        Json& out) {
  if (Transform* t = v.Get()) {
    out = Json::object();
    out["instanceID"] = t->GetInstanceID();
  } else {
    out = nullptr;
  }
  return JsonStatus::Ok();
}

// Reports success without looking at the input, so a file that holds a Target object still imports
// and the handle keeps what it had.
Platform::JsonStatus Platform::JsonTraits<Platform::Handle<Platform::Transform>>::Read(const Json& in,
                                                                                       Handle<Transform>& v) {
  (void)in;
  (void)v;
  return JsonStatus::Ok();
}
