#pragma once
// How the JSON object mapper (platform/engine/JsonMapper.h) writes and reads easing curves:
//   {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1}, ...],"preWrapMode":0,"postWrapMode":0}
// A step key's infinite tangent is written as the string "Infinity" (or "-Infinity"); times and values
// must be finite, and NaN is refused everywhere. Keys read back in time order (see AnimationCurve.h).
// Include this header wherever a record with a curve field is mapped.
#include "platform/engine/JsonMapper.h"
#include "platform/uikit/AnimationCurve.h"

namespace Platform {

template <>
struct JsonTraits<Keyframe> {
  static JsonStatus Write(const Keyframe& key, Json& out);
  static JsonStatus Read(const Json& in, Keyframe& key);
};

template <>
struct JsonTraits<AnimationCurve> {
  static JsonStatus Write(const AnimationCurve& curve, Json& out);
  static JsonStatus Read(const Json& in, AnimationCurve& curve);
};

}  // namespace Platform
