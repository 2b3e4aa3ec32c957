#pragma once
// The Android API level and native alert dialogs. Main thread only (the dialog's click arrives on a
// Java thread and is handed to the main thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/java/JavaProxy.h"
#include "sdk/MainThreadCallback.h"

class Tools {
 public:
  // The dialog's button listener ("android.content.DialogInterface$OnClickListener"). Its onClick
  // (on a Java thread; both arguments ignored) hands `Callback` to the main thread, where it runs
  // once at the main thread's next chance; without a callback the click only closes the dialog.
  class AndroidClickListener : public Platform::Java::JavaProxy {
   public:
    // Main thread (the callback stays there).
    explicit AndroidClickListener(std::function<void()> callback);
    const std::unique_ptr<QXGame::Union::MainThreadCallback> Callback;
  };

  // The static int field SDK_INT of "android.os.Build$VERSION".
  static int32_t GetAndroidSdkVersion();
  // Builds and shows a dialog with `title`, `content` and one button "确认" on the current activity,
  // returning once show() has returned (it does not wait for the click).
  static void ShowAlert(const std::string& title, const std::string& content, std::function<void()> callback);
};
