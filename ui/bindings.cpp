/*
 * Makes the game's UI components usable from scripts under host. Each Bind function describes one
 * component or a small group: its script name, its base if it has one, and the members scripts may
 * reach. Plain members are bound directly, while handles and overloaded accessors go through small
 * lambdas that convert or pick the overload. RegisterUiBindings runs these functions and then
 * calls the registrars of the widgets, small components and shader animations.
 */
#include "ui/bindings.h"

#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptConvert.h"
#include "platform/uikit/Text.h"
#include "ui/AdvanceTextPreprocessor.h"
#include "ui/AdvancedText.h"
#include "ui/ClickRichText.h"
#include "ui/JumpingNumberText.h"
#include "ui/ResourceConfigManager.h"
#include "ui/WidgetBindings.h"
#include "ui/SmallComponentBindings.h"
#include "ui/shaderanims/bindings.h"

namespace {

using Platform::Handle;
using Platform::Text;

// The result is a new list with the same length and positions, so index i means the same digit on
// both sides. A script that changes the array it read does not change the component; it has to
// assign the whole array back.
std::vector<Text*> Texts(const std::vector<Handle<Text>>& handles) {
  std::vector<Text*> out;
  out.reserve(handles.size());
  for (const auto& h : handles) out.push_back(h.Get());  // null entries stay, as the component skips them
  return out;
}

// The way back from Texts: one handle per pointer in the same order, null entries included.
std::vector<Handle<Text>> Handles(const std::vector<Text*>& texts) {
  return std::vector<Handle<Text>>(texts.begin(), texts.end());
}

void BindAdvanceTextPreprocessor(Platform::Binder& b) {
  // IntervalDic can be replaced as a whole from a script, by a Map or a plain object with int32
  // keys.
  b.Class<AdvanceTextPreprocessor>("AdvanceTextPreprocessor")
      .Base<Platform::ITextPreprocessor>()
      .Constructor<>()
      .Field("IntervalDic", &AdvanceTextPreprocessor::IntervalDic)
      .Method("PreprocessText", &AdvanceTextPreprocessor::PreprocessText);
}

void BindAdvancedText(Platform::Binder& b) {
  // RichText is named as the base, so scripts also get its members, such as fontSize and text, on
  // this component. selfPreprocessor has no setter: a script can read the pauses through it but
  // cannot swap the preprocessor.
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
  // Binding the handler next to the event lets a script pass in pointer data of its own, without
  // going through the event system.
  Platform::BindComponent<ClickRichText>(b, "ClickRichText")
      .Field("onClick", &ClickRichText::onClick)
      .Method("OnPointerClick", &ClickRichText::OnPointerClick);
}

void BindJumpingNumberText(Platform::Binder& b) {
  using QDRUI::JumpingNumberText;
  // The dotted name places the class under host.QDRUI. The three members holding handles are
  // converted to and from raw pointers. duration and number use the component's own accessors, so
  // assigning number runs its setter, while underscored fields such as _curNumber are written as
  // they are, with no further effect.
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
  // Scripts see these values as plain numbers; ButtonClick, for example, is 0.
  b.Enum<ResourceEventType>("ResourceEventType")
      .Value("ButtonClick", ResourceEventType::ButtonClick)
      .Value("ToggleChange", ResourceEventType::ToggleChange)
      .Value("Open", ResourceEventType::Open)
      .Value("Show", ResourceEventType::Show);
  // instance is read through a getter and gives the shared relay, whereas the constructor makes a
  // separate one with subscribers of its own.
  b.Class<ResourceConfigManager>("ResourceConfigManager")
      .Constructor<>()
      .Field("onEventCallback", &ResourceConfigManager::onEventCallback)
      .ReadonlyStaticProperty("instance", [] { return ResourceConfigManager::instance(); })
      .Method("MyEventCallback", &ResourceConfigManager::MyEventCallback)
      .Method("Clear", &ResourceConfigManager::Clear);
}

}  // namespace

// The script tests pass this one function as their extra binding, so a group that is not called
// from here does not exist for them.
void RegisterUiBindings(Platform::Binder& binder) {
  BindAdvanceTextPreprocessor(binder);
  BindAdvancedText(binder);
  BindClickRichText(binder);
  BindJumpingNumberText(binder);
  BindResourceConfigManager(binder);
  RegisterWidgetBindings(binder);
  RegisterSmallComponentBindings(binder);
  RegisterShaderAnimBindings(binder);
}
