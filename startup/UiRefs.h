#pragma once
// The UI references of the start-up components (set by the scenes) and the few operations on them.
// An operation on a missing reference throws std::runtime_error naming it, so the caller gets an
// error instead of a crash. Main thread only.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/Slider.h"
#include "ui/ClickRichText.h"

namespace Startup {

using TextRef = Platform::Handle<Platform::RichText>;
using ButtonRef = Platform::Handle<Platform::Button>;
using SliderRef = Platform::Handle<Platform::Slider>;
using ClickRichTextRef = Platform::Handle<ClickRichText>;
using ClickToken = int64_t;

template <class T>
T& Require(const Platform::Handle<T>& ref, const char* what) {
  T* object = ref.Get();
  if (!object) throw std::runtime_error(std::string(what) + " is not set");
  return *object;
}

inline void SetText(const TextRef& text, std::string value, const char* what = "text") {
  Require(text, what).SetText(std::move(value));
}

inline void SetSliderValue(const SliderRef& slider, float value) { Require(slider, "progress slider").SetValue(value); }

inline Platform::GameObject* ObjectOf(const TextRef& text) {
  Platform::RichText* t = text.Get();
  return t ? t->GetGameObject() : nullptr;
}

inline ClickToken AddClick(const ButtonRef& button, std::function<void()> handler) {
  return Require(button, "button").onClick.Add(std::move(handler));
}

// A button that is gone has no subscription left to remove.
inline void RemoveClick(const ButtonRef& button, ClickToken token) {
  if (Platform::Button* b = button.Get()) b->onClick.Remove(token);
}

inline ClickToken AddLinkClick(const ClickRichTextRef& text, std::function<void(const std::string&)> handler) {
  return Require(text, "richText").onClick.Add(std::move(handler));
}

}  // namespace Startup
