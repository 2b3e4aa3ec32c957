#pragma once
// The player's node on the fog map: swells, lunges at a target node, comes back and settles, as one
// sequence of tweens built when PlayAnimation is called; its settings travel through a JSON file. Main
// thread only.
//
// Sequence (each step eased by its curve; a missing curve eases linearly):
//   swell        local scale to upScale              upScaleTime       prepareScaleCurve
//   pause                                            upScaleInterval
//   lunge        local position to Target's local    attackTime        attackMoveCurve
//                position as read at the call,
//                with local scale to attackScale                       attackScaleCurve
//   pause                                            attackInterval
//   return       local position to originPosition,   backTime          backMoveCurve
//                with local scale to upScale                           backScaleCurve
//   pause                                            backInterval
//   settle       local scale to originScale, starting with that pause, downScaleTime, doneScaleCurve
// The origin is taken on the component's first frame. Each call builds a new sequence; nothing stops an
// earlier one.
//
// Settings file: Application.persistentDataPath followed directly by FogPlayerAniPath. Export writes the
// settings record as JSON (UTF-8 with a byte-order mark) through a temporary file renamed over the old
// one, and refuses values JSON cannot carry (NaN, infinities); the folder must exist. Import reads the
// file (with or without the mark) and applies the curves and floats only when the whole record reads;
// keys missing from the file keep the component's values. Failures throw std::runtime_error.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/JsonMapper.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/AnimationCurve.h"
#include "platform/uikit/Tween.h"

// The settings the fog node and its record share: the six curves and the nine floats.
struct FogPlayerNodeAniValues {
  std::shared_ptr<Platform::AnimationCurve> prepareScaleCurve;
  std::shared_ptr<Platform::AnimationCurve> attackMoveCurve;
  std::shared_ptr<Platform::AnimationCurve> attackScaleCurve;
  std::shared_ptr<Platform::AnimationCurve> backMoveCurve;
  std::shared_ptr<Platform::AnimationCurve> backScaleCurve;
  std::shared_ptr<Platform::AnimationCurve> doneScaleCurve;
  float upScale = 1;
  float upScaleTime = 0.4f;
  float upScaleInterval = 0.5f;
  float attackScale = 1;
  float attackTime = 1;
  float attackInterval = 0.4f;
  float backTime = 1;
  float backInterval = 0.4f;
  float downScaleTime = 0.4f;
};

class FogPlayerNodeAni : public Platform::Behaviour, public FogPlayerNodeAniValues {
 public:
  static std::string FogPlayerAniPath;

  Platform::Handle<Platform::Transform> Target;
  Platform::Vector3 originScale;
  Platform::Vector3 originPosition;

  // Builds and plays the sequence; returns it. Throws std::runtime_error without a Target.
  Platform::Tween PlayAnimation();
  void ExportAnimation();
  void ImportAnimation();
  // The settings file's full path.
  static std::string SettingsFilePath();

 protected:
  void Start() override;
};

// The record that travels through the settings file: the six curves, Target (always left empty) and the
// nine floats, in that order.
class FogPlayerNodeAniSetting : public FogPlayerNodeAniValues {
 public:
  explicit FogPlayerNodeAniSetting(const FogPlayerNodeAni& s) : FogPlayerNodeAniValues(s) {}

  Platform::Handle<Platform::Transform> Target;

  // Copies the curves and floats into `s` (Target and the origin are left alone).
  void ApplyTo(FogPlayerNodeAni& s) const { static_cast<FogPlayerNodeAniValues&>(s) = *this; }
  static void DescribeJson(Platform::JsonFields<FogPlayerNodeAniSetting>& f);
};

// An object reference cannot live in a file: a set Target is written as its instance id, and reading
// never sets one.
template <>
struct Platform::JsonTraits<Platform::Handle<Platform::Transform>> {
  static JsonStatus Write(const Handle<Transform>& v, Json& out);
  static JsonStatus Read(const Json& in, Handle<Transform>& v);
};
