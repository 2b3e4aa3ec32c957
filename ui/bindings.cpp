#include "ui/bindings.h"

#include <map>

#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptConvert.h"
#include "platform/uikit/Text.h"
#include "ui/AdvanceTextPreprocessor.h"
#include "ui/AdvancedText.h"
#include "ui/ClickRichText.h"
#include "ui/JumpingNumberText.h"
#include "ui/ResourceConfigManager.h"

// Maps travel as a script Map (copied both ways); a plain object whose keys convert to the key type
// is accepted too.
namespace Platform::detail {
template <class K, class V, class C, class A>
struct IsValueType<std::map<K, V, C, A>> : std::true_type {};

template <class K, class V, class C, class A>
struct Convert<std::map<K, V, C, A>> {
  using Map = std::map<K, V, C, A>;
  static int Match(v8::Isolate*, v8::Local<v8::Value> v) {
    if (v->IsMap()) return kExact;
    if (v->IsObject() && !v->IsArray() && !v->IsFunction() && !RecordOf(v)) return kGood;
    return v->IsNullOrUndefined() ? kLoose : kNoMatch;
  }
  static Map From(v8::Isolate* isolate, v8::Local<v8::Value> v) {
    Map out;
    if (v->IsNullOrUndefined()) return out;
    if (!v->IsObject() || v->IsArray() || v->IsFunction() || RecordOf(v)) ThrowExpected(isolate, "a Map", v);
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Array> pairs;
    const bool isMap = v->IsMap();
    if (isMap) {
      pairs = v.As<v8::Map>()->AsArray();  // key, value, key, value ...
    } else {
      v8::Local<v8::Array> keys;
      if (!v.As<v8::Object>()->GetOwnPropertyNames(context).ToLocal(&keys)) throw ScriptTypeError("keys unreadable");
      pairs = v8::Array::New(isolate, static_cast<int>(keys->Length() * 2));
      for (uint32_t i = 0; i < keys->Length(); ++i) {
        v8::Local<v8::Value> key, value, number;
        if (!keys->Get(context, i).ToLocal(&key) || !v.As<v8::Object>()->Get(context, key).ToLocal(&value))
          throw ScriptTypeError("entry unreadable");
        // Object keys are strings; a numeric key type reads them as numbers.
        if constexpr (std::is_arithmetic_v<K>) {
          if (!key->ToNumber(context).ToLocal(&number)) throw ScriptTypeError("key unreadable");
          key = number;
        }
        Discard(pairs->Set(context, 2 * i, key));
        Discard(pairs->Set(context, 2 * i + 1, value));
      }
    }
    for (uint32_t i = 0; i + 1 < pairs->Length(); i += 2) {
      v8::Local<v8::Value> key, value;
      if (!pairs->Get(context, i).ToLocal(&key) || !pairs->Get(context, i + 1).ToLocal(&value))
        throw ScriptTypeError("entry unreadable");
      K k;
      try {
        k = Convert<K>::From(isolate, key);
      } catch (const ScriptTypeError& err) {
        throw ScriptTypeError(std::string("key: ") + err.what());
      } catch (const ScriptRangeError& err) {
        throw ScriptRangeError(std::string("key: ") + err.what());
      }
      try {
        out[k] = Convert<V>::From(isolate, value);
      } catch (const ScriptTypeError& err) {
        throw ScriptTypeError("value of key " + std::to_string(k) + ": " + err.what());
      } catch (const ScriptRangeError& err) {
        throw ScriptRangeError("value of key " + std::to_string(k) + ": " + err.what());
      }
    }
    return out;
  }
  static v8::Local<v8::Value> To(v8::Isolate* isolate, const Map& map) {
    v8::Local<v8::Context> context = isolate->GetCurrentContext();
    v8::Local<v8::Map> out = v8::Map::New(isolate);
    for (const auto& [k, v] : map)
      if (!out->Set(context, Convert<K>::To(isolate, k), Convert<V>::To(isolate, v)).ToLocal(&out))
        throw ScriptError("could not fill a Map");
    return out;
  }
  static std::string Name(const Binder* b) { return "Map<" + Convert<K>::Name(b) + ", " + Convert<V>::Name(b) + ">"; }
};
}  // namespace Platform::detail

namespace {

using Platform::Handle;
using Platform::Text;

std::vector<Text*> Texts(const std::vector<Handle<Text>>& handles) {
  std::vector<Text*> out;
  out.reserve(handles.size());
  for (const auto& h : handles) out.push_back(h.Get());  // null entries stay, as the component skips them
  return out;
}

std::vector<Handle<Text>> Handles(const std::vector<Text*>& texts) {
  return std::vector<Handle<Text>>(texts.begin(), texts.end());
}

void BindAdvanceTextPreprocessor(Platform::Binder& b) {
  b.Class<AdvanceTextPreprocessor>("AdvanceTextPreprocessor")
      .Base<Platform::ITextPreprocessor>()
      .Constructor<>()
      .Field("IntervalDic", &AdvanceTextPreprocessor::IntervalDic)
      .Method("PreprocessText", &AdvanceTextPreprocessor::PreprocessText);
}

void BindAdvancedText(Platform::Binder& b) {
  Platform::BindComponent<AdvancedText, Platform::RichText>(b, "AdvancedText")
      .Field("m_defaultInterval", &AdvancedText::m_defaultInterval)
      .Field("m_typingIndex", &AdvancedText::m_typingIndex)
      .Field("startCoro", &AdvancedText::startCoro)
      .ReadonlyProperty("selfPreprocessor", &AdvancedText::selfPreprocessor)
      .Method("ShowTextByTyping", &AdvancedText::ShowTextByTyping)
      .Method("ImmediatelyShow", &AdvancedText::ImmediatelyShow)
      .Method("getHasCompleteShow", &AdvancedText::getHasCompleteShow);
}

void BindClickRichText(Platform::Binder& b) {
  Platform::BindComponent<ClickRichText>(b, "ClickRichText")
      .Field("onClick", &ClickRichText::onClick)
      .Method("OnPointerClick", &ClickRichText::OnPointerClick);
}

void BindJumpingNumberText(Platform::Binder& b) {
  using QDRUI::JumpingNumberText;
  Platform::BindComponent<JumpingNumberText>(b, "QDRUI.JumpingNumberText")
      .Property(
          "_numbers", [](const JumpingNumberText& j) { return Texts(j._numbers); },
          [](JumpingNumberText& j, std::vector<Text*> v) { j._numbers = Handles(v); })
      .Property(
          "_unactiveNumbers", [](const JumpingNumberText& j) { return Texts(j._unactiveNumbers); },
          [](JumpingNumberText& j, std::vector<Text*> v) { j._unactiveNumbers = Handles(v); })
      .Property(
          "_parentLayout", [](const JumpingNumberText& j) { return j._parentLayout.Get(); },
          [](JumpingNumberText& j, Platform::LayoutElement* e) { j._parentLayout = e; })
      .Field("_IsAutoSizeParentLayout", &JumpingNumberText::_IsAutoSizeParentLayout)
      .Field("_duration", &JumpingNumberText::_duration)
      .Field("_rollingDuration", &JumpingNumberText::_rollingDuration)
      .Field("_speed", &JumpingNumberText::_speed)
      .Field("_delay", &JumpingNumberText::_delay)
      .Field("_numberSize", &JumpingNumberText::_numberSize)
      .Field("_curNumber", &JumpingNumberText::_curNumber)
      .Field("_fromNumber", &JumpingNumberText::_fromNumber)
      .Field("_toNumber", &JumpingNumberText::_toNumber)
      .Field("_tweener", &JumpingNumberText::_tweener)
      .Field("_isJumping", &JumpingNumberText::_isJumping)
      .Field("OnComplete", &JumpingNumberText::OnComplete)
      .Field("_different", &JumpingNumberText::_different)
      .Property(
          "duration", [](const JumpingNumberText& j) { return j.duration(); },
          [](JumpingNumberText& j, float v) { j.duration(v); })
      .Property(
          "number", [](const JumpingNumberText& j) { return j.number(); },
          [](JumpingNumberText& j, int32_t v) { j.number(v); })
      .ReadonlyProperty("different", [](const JumpingNumberText& j) { return j.different(); })
      .Method("Change", &JumpingNumberText::Change)
      .Method("SetNumber", &JumpingNumberText::SetNumber)
      .Method("StopJumpNumber", &JumpingNumberText::StopJumpNumber)
      .Method("TestChange", &JumpingNumberText::TestChange)
      .Method("TweenDigit", &JumpingNumberText::TweenDigit);
}

void BindResourceConfigManager(Platform::Binder& b) {
  b.Enum<ResourceEventType>("ResourceEventType")
      .Value("ButtonClick", ResourceEventType::ButtonClick)
      .Value("ToggleChange", ResourceEventType::ToggleChange)
      .Value("Open", ResourceEventType::Open)
      .Value("Show", ResourceEventType::Show);
  b.Class<ResourceConfigManager>("ResourceConfigManager")
      .Constructor<>()
      .Field("onEventCallback", &ResourceConfigManager::onEventCallback)
      .ReadonlyStaticProperty("instance", [] { return ResourceConfigManager::instance(); })
      .Method("MyEventCallback", &ResourceConfigManager::MyEventCallback)
      .Method("Clear", &ResourceConfigManager::Clear);
}

}  // namespace

void RegisterUiBindings(Platform::Binder& binder) {
  BindAdvanceTextPreprocessor(binder);
  BindAdvancedText(binder);
  BindClickRichText(binder);
  BindJumpingNumberText(binder);
  BindResourceConfigManager(binder);
}
