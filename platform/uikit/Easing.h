#pragma once
// Easing curves of the tweening layer (Robert Penner's set). Thread-safe: pure functions.
//
// Every curve maps 0 to 0 and 1 to 1 exactly; Back, Elastic overshoot in between. The tweens' default
// easing is kDefaultEase (OutQuad: fast start, gentle stop), the usual default of tweening libraries.
#include <string_view>

namespace Platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction for t in [0, 1]; t outside is clamped. An unknown enum value acts as Linear.
float EaseValue(Ease ease, float t);
// Name as written in the enum ("OutQuad"); "" for an unknown value.
std::string_view EaseName(Ease ease);

}  // namespace Platform
