// The pointer widgets.
#include "platform/script/PlatformBindings.h"
#include "ui/Joystick.h"
#include "ui/MyDrag.h"
#include "ui/UIDragMove.h"
#include "ui/WidgetBindings.h"

namespace {

using Platform::Handle;

// Builds the getter and setter for one Handle member of JoystickBgHelper. Reading hands the script
// the plain pointer from Get(), and writing assigns a plain pointer back into the handle, so
// scripts never deal with the Handle type itself.
template <class T>
auto HandleProperty(Handle<T> JoystickBgHelper::*member) {
  // The member pointer is captured by value because both lambdas outlive this call. They have
  // different closure types, which is why they travel in a pair with a deduced return type.
  return std::make_pair([member](const JoystickBgHelper& j) { return (j.*member).Get(); },
                        [member](JoystickBgHelper& j, T* v) { j.*member = v; });
}

// The quoted names are what scripts look up, so renaming a C++ member leaves them working as long
// as its string here stays the same.
void BindJoysticks(Platform::Binder& b) {
  Platform::BindComponent<Joystick>(b, "Joystick")
      .Method("OnBeginDrag", &Joystick::OnBeginDrag)
      .Method("OnDrag", &Joystick::OnDrag)
      .Method("OnEndDrag", &Joystick::OnEndDrag)
      .Field("onDrag", &Joystick::onDrag)
      .Field("onEndDrag", &Joystick::onEndDrag)
      .Field("moveRange", &Joystick::moveRange)
      .Field("tempPos", &Joystick::tempPos);
  // Each pair is built ahead of the chain because Property takes the getter and the setter as two
  // separate arguments.
  auto target = HandleProperty(&JoystickBgHelper::target);
  auto dragTarget = HandleProperty(&JoystickBgHelper::dragTarget);
  Platform::BindComponent<JoystickBgHelper>(b, "JoystickBgHelper")
      .Method("OnPointerDown", &JoystickBgHelper::OnPointerDown)
      .Method("OnPointerUp", &JoystickBgHelper::OnPointerUp)
      .Method("OnBeginDrag", &JoystickBgHelper::OnBeginDrag)
      .Method("OnDrag", &JoystickBgHelper::OnDrag)
      .Method("OnEndDrag", &JoystickBgHelper::OnEndDrag)
      .Field("onDown", &JoystickBgHelper::onDown)
      .Field("onUp", &JoystickBgHelper::onUp)
      .Field("onDrag", &JoystickBgHelper::onDrag)
      .Field("onEndDrag", &JoystickBgHelper::onEndDrag)
      .Property("target", target.first, target.second)
      .Property("dragTarget", dragTarget.first, dragTarget.second)
      .Field("moveRange", &JoystickBgHelper::moveRange)
      .Field("tempPos", &JoystickBgHelper::tempPos);
}

// MyDrag's canvas is a handle like the joystick targets, but it is unwrapped by lambdas written in
// place, as HandleProperty accepts only JoystickBgHelper members.
void BindDrags(Platform::Binder& b) {
  Platform::BindComponent<MyDrag>(b, "MyDrag")
      .Method("OnPointerDown", &MyDrag::OnPointerDown)
      .Method("OnPointerUp", &MyDrag::OnPointerUp)
      .Method("OnBeginDrag", &MyDrag::OnBeginDrag)
      .Method("OnDrag", &MyDrag::OnDrag)
      .Method("OnEndDrag", &MyDrag::OnEndDrag)
      .Method("OnPointerEnter", &MyDrag::OnPointerEnter)
      .Method("OnPointerExit", &MyDrag::OnPointerExit)
      .Method("SetReduceScale", &MyDrag::SetReduceScale)
      .Field("onDown", &MyDrag::onDown)
      .Field("onUp", &MyDrag::onUp)
      .Field("onDrag", &MyDrag::onDrag)
      .Property(
          "canvas", [](const MyDrag& d) { return d.canvas.Get(); },
          [](MyDrag& d, Platform::RectTransform* r) { d.canvas = r; })
      .Field("needDrag", &MyDrag::needDrag)
      .Field("isLimit", &MyDrag::isLimit)
      .Field("isScale", &MyDrag::isScale);
  Platform::BindComponent<UIDragMove>(b, "UIDragMove")
      .Method("OnPointerDown", &UIDragMove::OnPointerDown)
      .Method("OnPointerUp", &UIDragMove::OnPointerUp)
      .Method("OnDrag", &UIDragMove::OnDrag)
      .Method("OnEndDrag", &UIDragMove::OnEndDrag)
      .Field("ClickCallback", &UIDragMove::ClickCallback);
  Platform::BindComponent<BtnHelper>(b, "BtnHelper")
      .Method("OnPointerDown", &BtnHelper::OnPointerDown)
      .Method("OnPointerUp", &BtnHelper::OnPointerUp);
}

}  // namespace

// The one function here visible outside this source; the helpers above are local to it.
void RegisterPointerWidgetBindings(Platform::Binder& binder) {
  BindJoysticks(binder);
  BindDrags(binder);
}
