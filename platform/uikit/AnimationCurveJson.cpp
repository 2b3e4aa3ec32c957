/*
 * Translates keyframes and curves to JSON and back for the object mapper. Curves delegate their
 * keys to the vector mapping, which relies on the keyframe mapping for the elements, and each
 * level adds its field name to an error on the way up. Reading works on a copy that replaces the
 * target after the last check, so a failed read leaves the target unchanged and absent fields keep
 * their current values.
 */
#include "platform/uikit/AnimationCurveJson.h"

#include <cmath>

namespace Platform {
namespace {

// Infinity is handled here because JSON has no number for it. NaN is not infinite and goes on to
// the float mapping.
JsonStatus WriteTangent(float t, Json& out) {
  if (std::isinf(t)) {
    out = t > 0 ? "Infinity" : "-Infinity";
    return JsonStatus::Ok();
  }
  return JsonTraits<float>::Write(t, out);
}

// Accepts just the two exact spellings as strings; anything that is not a string is left to the
// float mapping.
JsonStatus ReadTangent(const Json& in, float& t) {
  if (in.is_string()) {
    const std::string s = in.get<std::string>();
    if (s != "Infinity" && s != "-Infinity") return JsonStatus::Error("expected a number or \"Infinity\"");
    t = s[0] == '-' ? -INFINITY : INFINITY;
    return JsonStatus::Ok();
  }
  return JsonTraits<float>::Read(in, t);
}

JsonStatus ReadWrap(const Json& in, WrapMode& mode) {
  int32_t v = 0;
  if (JsonStatus s = JsonTraits<int32_t>::Read(in, v); !s) return s;
  // Checked before the cast, which would turn a 7 into a WrapMode without a name. On failure mode
  // is not touched.
  if (v < 0 || v > 2) return JsonStatus::Error("expected a wrap mode (0 clamp, 1 loop, 2 ping-pong)");
  mode = static_cast<WrapMode>(v);
  return JsonStatus::Ok();
}

}  // namespace

JsonStatus JsonTraits<Keyframe>::Write(const Keyframe& key, Json& out) {
  out = Json::object();
  // Holds one converted part at a time, so a part enters out after it succeeded. A failure leaves
  // out with the parts written before it.
  Json v;
  if (JsonStatus s = JsonTraits<float>::Write(key.time, v); !s) return s.At("time");
  out["time"] = v;
  if (JsonStatus s = JsonTraits<float>::Write(key.value, v); !s) return s.At("value");
  out["value"] = v;
  if (JsonStatus s = WriteTangent(key.inTangent, v); !s) return s.At("inTangent");
  out["inTangent"] = v;
  if (JsonStatus s = WriteTangent(key.outTangent, v); !s) return s.At("outTangent");
  out["outTangent"] = v;
  return JsonStatus::Ok();
}

JsonStatus JsonTraits<Keyframe>::Read(const Json& in, Keyframe& key) {
  if (!in.is_object()) return JsonStatus::Error("expected an object, got " + detail::JsonKindName(in));
  Keyframe k = key;
  struct Part {
    const char* name;
    float* value;
    bool tangent;
  };
  // The pointers lead into the copy k, not into key. The flag selects ReadTangent for the two
  // fields that may be infinite.
  const Part parts[] = {{"time", &k.time, false},
                        {"value", &k.value, false},
                        {"inTangent", &k.inTangent, true},
                        {"outTangent", &k.outTangent, true}};
  for (const Part& p : parts) {
    auto it = in.find(p.name);
    if (it == in.end()) continue;
    JsonStatus s = p.tangent ? ReadTangent(*it, *p.value) : JsonTraits<float>::Read(*it, *p.value);
    // Adds the field name to the error path, as in keys[0].outTangent.
    if (!s) return s.At(p.name);
  }
  key = k;
  return JsonStatus::Ok();
}

JsonStatus JsonTraits<AnimationCurve>::Write(const AnimationCurve& curve, Json& out) {
  out = Json::object();
  Json keys;
  if (JsonStatus s = JsonTraits<std::vector<Keyframe>>::Write(curve.GetKeys(), keys); !s) return s.At("keys");
  out["keys"] = std::move(keys);
  out["preWrapMode"] = static_cast<int>(curve.GetPreWrapMode());
  out["postWrapMode"] = static_cast<int>(curve.GetPostWrapMode());
  return JsonStatus::Ok();
}

JsonStatus JsonTraits<AnimationCurve>::Read(const Json& in, AnimationCurve& curve) {
  if (!in.is_object()) return JsonStatus::Error("expected an object, got " + detail::JsonKindName(in));
  AnimationCurve c = curve;
  if (auto it = in.find("keys"); it != in.end()) {
    // Starts empty, so keys from the JSON replace the curve's keys rather than adding to them.
    std::vector<Keyframe> keys;
    if (JsonStatus s = JsonTraits<std::vector<Keyframe>>::Read(*it, keys); !s) return s.At("keys");
    // SetKeys sorts and drops repeated times, so the curve may end up with fewer keys than the
    // JSON lists.
    c.SetKeys(std::move(keys));
  }
  // Shared by both modes; ReadWrap assigns it before either setter uses it.
  WrapMode mode{};
  if (auto it = in.find("preWrapMode"); it != in.end()) {
    if (JsonStatus s = ReadWrap(*it, mode); !s) return s.At("preWrapMode");
    c.SetPreWrapMode(mode);
  }
  if (auto it = in.find("postWrapMode"); it != in.end()) {
    if (JsonStatus s = ReadWrap(*it, mode); !s) return s.At("postWrapMode");
    c.SetPostWrapMode(mode);
  }
  curve = std::move(c);
  return JsonStatus::Ok();
}

}  // namespace Platform
