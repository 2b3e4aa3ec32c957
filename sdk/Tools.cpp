#include "sdk/Tools.h"

#include <stdexcept>

#include "platform/java/JavaClass.h"
#include "platform/java/JavaObject.h"
#include "sdk/AndroidBridge.h"

using Platform::Java::JavaClass;
using Platform::Java::JavaObject;

Tools::AndroidClickListener::AndroidClickListener(std::function<void()> callback)
    : JavaProxy("android.content.DialogInterface$OnClickListener"),
      Callback(callback ? std::make_unique<QXGame::Union::MainThreadCallback>(std::move(callback)) : nullptr) {
  On("onClick", [this](std::shared_ptr<JavaObject>, int32_t) {
    if (Callback) Callback->Trigger();
  });
}

int32_t Tools::GetAndroidSdkVersion() { return JavaClass::ForName("android.os.Build$VERSION")->GetStatic<int32_t>("SDK_INT"); }

void Tools::ShowAlert(const std::string& title, const std::string& content, std::function<void()> callback) {
  std::shared_ptr<JavaObject> activity =
      JavaClass::ForName(QXGame::Union::AndroidBridge::PlayerClassName)->GetStatic<std::shared_ptr<JavaObject>>("currentActivity");
  if (!activity) throw std::runtime_error("[Tools] ShowAlert: there is no current activity");
  auto builder = std::make_shared<JavaObject>("android.app.AlertDialog$Builder", Platform::Java::JavaArgs{activity});
  builder->Call("setTitle", {title});
  builder->Call("setMessage", {content});
  builder->Call("setPositiveButton", {"确认", std::make_shared<AndroidClickListener>(std::move(callback))});
  std::shared_ptr<JavaObject> dialog = builder->Call<std::shared_ptr<JavaObject>>("create");
  builder->Dispose();
  if (!dialog) throw std::runtime_error("[Tools] ShowAlert: the dialog builder made no dialog");
  dialog->Call("show");
  dialog->Dispose();
  activity->Dispose();
}
