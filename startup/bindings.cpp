/*
 * Makes the start-up classes usable from scripts by describing them to the binder it is given.
 * Each local function covers one class or a small related group, and the public function at the
 * end runs them all. Members are mostly bound straight by pointer; lambdas stand in where a value
 * has to be converted or fetched. The quoted names are what scripts write, so changing one breaks
 * the scripts that use it, while renaming the C++ member behind it does not.
 */
#include "startup/bindings.h"

#include <map>
#include <optional>
#include <string>

#include "platform/script/Binder.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptEnv.h"
#include "startup/AppConfig.h"
#include "startup/AppStart.h"
#include "startup/EngineObjectBinding.h"
#include "startup/FarrowbyEntrance.h"
#include "startup/FileExtension.h"
#include "startup/JavascriptLoader.h"
#include "startup/JsEntry.h"
#include "startup/LoadingView.h"
#include "startup/LogoStart.h"
#include "startup/UpdateJavaScriptLoader.h"

namespace {

using Startup::HandleGetter;
using Startup::HandleSetter;

// The panels, text and buttons are held as handles, so they are bound through the HandleGetter and
// HandleSetter pair and not as plain fields. The six methods are the same operations that the logo
// scene's buttons call, so a script call takes the same path as a click.
void BindLogoStart(Platform::Binder& b) {
  Platform::BindComponent<LogoStart>(b, "LogoStart")
      .Property("protocalPanel", HandleGetter(&LogoStart::protocalPanel), HandleSetter(&LogoStart::protocalPanel))
      .Property("cancelPanel", HandleGetter(&LogoStart::cancelPanel), HandleSetter(&LogoStart::cancelPanel))
      .Property("continueCancelPanel", HandleGetter(&LogoStart::continueCancelPanel),
                HandleSetter(&LogoStart::continueCancelPanel))
      .Property("txtContent", HandleGetter(&LogoStart::txtContent), HandleSetter(&LogoStart::txtContent))
      .Property("btnCancel", HandleGetter(&LogoStart::btnCancel), HandleSetter(&LogoStart::btnCancel))
      .Property("btnAccept", HandleGetter(&LogoStart::btnAccept), HandleSetter(&LogoStart::btnAccept))
      .Property("richText", HandleGetter(&LogoStart::richText), HandleSetter(&LogoStart::richText))
      .Method("OnAccept", &LogoStart::OnAccept)
      .Method("OnCancel", &LogoStart::OnCancel)
      .Method("OnThink", &LogoStart::OnThink)
      .Method("OnQuit", &LogoStart::OnQuit)
      .Method("OnCancelQuit", &LogoStart::OnCancelQuit)
      .Method("OnConfirmQuit", &LogoStart::OnConfirmQuit);
}

// Shape names the signature of a script function the host calls: `main` receives the AppStart as
// its one argument and returns nothing.
void BindAppStart(Platform::Binder& b) {
  Platform::BindComponent<AppStart>(b, "AppStart")
      .Shape<void(AppStart*)>()  // the update script's entry `main`
      .Field("JsUpdate", &AppStart::JsUpdate)
      .Field("JsDestroy", &AppStart::JsDestroy)
      .Method("UpdateComplete", &AppStart::UpdateComplete)
      .Method("ClearRunUpdateJs", &AppStart::ClearRunUpdateJs);
}

// The lookup in UsingDelegate.cpp reads `entry.jsEnv` through this binding, so the property name
// must match there as well.
void BindJsEntry(Platform::Binder& b) {
  Platform::BindComponent<JsEntry>(b, "JsEntry")
      .Shape<void(JsEntry*)>()  // the main entry `mainEntry`
      .Property(
          "jsEnv", [](const JsEntry& self) { return self.jsEnv.get(); },
          [](JsEntry& self, Platform::ScriptEnv* env) {
            // The script side passes a bare pointer, but the component shares ownership.
            // shared_from_this joins the owners that already exist, whereas a new shared_ptr built
            // from the pointer would count separately and delete the environment twice. The
            // environment must therefore already be held by a shared_ptr. Null releases this
            // component's share.
            self.jsEnv = env ? std::static_pointer_cast<Platform::ScriptEnv>(env->shared_from_this()) : nullptr;
          })
      .Field("JsUpdate", &JsEntry::JsUpdate)
      .Field("JsDestroy", &JsEntry::JsDestroy)
      .Field("JsQuit", &JsEntry::JsQuit)
      .Field("JsApplicationPause", &JsEntry::JsApplicationPause)
      .Field("JsApplicationFocus", &JsEntry::JsApplicationFocus)
      .Field("UpdateTestClient", &JsEntry::UpdateTestClient)
      .Field("waitDebug", &JsEntry::waitDebug)
      .Field("waitDebugTime", &JsEntry::waitDebugTime)
      .Field("debugPort", &JsEntry::debugPort)
      .Method("SetStart", &JsEntry::SetStart)
      .Method("setTestClient", &JsEntry::setTestClient)
      .Method("LowMemoryNotification", &JsEntry::LowMemoryNotification)
      .Method("HostGC", &JsEntry::HostGC)
      .Method("SetErrorCallback", &JsEntry::SetErrorCallback);
}

// Awake, OnDestroy and Update are bound as ordinary methods, so a script can call them itself,
// just like the progress and popup calls.
void BindLoadingView(Platform::Binder& b) {
  Platform::BindComponent<LoadingView>(b, "LoadingView")
      .Method("Awake", &LoadingView::Awake)
      .Method("OnDestroy", &LoadingView::OnDestroy)
      .Method("Update", &LoadingView::Update)
      .Method("ShowVersion", &LoadingView::ShowVersion)
      .Method("SetVersion", &LoadingView::SetVersion)
      .Method("SetTips", &LoadingView::SetTips)
      .Method("SetProgressTips", &LoadingView::SetProgressTips)
      .Method("UpdateProgress", &LoadingView::UpdateProgress)
      .Method("SetSlowProgress", &LoadingView::SetSlowProgress)
      .Method("SetFastProgress", &LoadingView::SetFastProgress)
      .Method("StopProgress", &LoadingView::StopProgress)
      .Method("ShowUpdateAppPopup", &LoadingView::ShowUpdateAppPopup)
      .Method("ShowFailPopup", &LoadingView::ShowFailPopup);
}

// A script may construct its own AppConfigData, but that is a separate record. Only the one read
// from `AppConfig.AppConfigData` is the record the process uses.
void BindAppConfig(Platform::Binder& b) {
  b.Class<AppConfigData>("AppConfigData")
      .Constructor<>()
      .Field("appName", &AppConfigData::appName)
      .Field("appVersion", &AppConfigData::appVersion)
      .Field("resVersion", &AppConfigData::resVersion)
      .Field("platform", &AppConfigData::platform)
      .Field("channelName", &AppConfigData::channelName)
      .Field("isRelease", &AppConfigData::isRelease)
      .Field("extraConfig", &AppConfigData::extraConfig);
  // Read-only applies to the property, not to the object it yields: a script cannot replace
  // `AppConfig.AppConfigData`, yet it can set `AppConfig.AppConfigData.resVersion`. The shortcuts
  // such as `AppConfig.ResVersion` have no setter at all. They are lambdas, so their values are
  // fetched on reading and not fixed at registration.
  b.Class<AppConfig>("AppConfig")
      // The one record the process keeps, not a copy: what a script sets stays.
      .ReadonlyStaticProperty("AppConfigData", [] { return AppConfig::SharedAppConfigData(); })
      .ReadonlyStaticProperty("AppName", [] { return AppConfig::AppName(); })
      .ReadonlyStaticProperty("AppVersion", [] { return AppConfig::AppVersion(); })
      .ReadonlyStaticProperty("ResVersion", [] { return AppConfig::ResVersion(); })
      .ReadonlyStaticProperty("Platform", [] { return AppConfig::Platform(); })
      .ReadonlyStaticProperty("ChannelName", [] { return AppConfig::ChannelName(); })
      .ReadonlyStaticProperty("IsRelease", [] { return AppConfig::IsRelease(); })
      .ReadonlyStaticProperty("ExtraConfig", [] { return AppConfig::ExtraConfig(); })
      .StaticMethod("SaveJson", &AppConfig::SaveJson);
}

void BindLoaders(Platform::Binder& b) {
  using JavascriptUtils::JavascriptLoader;
  // The dots in the name become nested objects, so a script reaches this class as
  // `host.JavascriptUtils.JavascriptLoader`. Out{2} marks the second argument of ReadFile, the
  // debug path, as an output: the script passes an object, as in `ReadFile('game/b.js', where)`,
  // and finds the path in `where.value`.
  b.Class<JavascriptLoader>("JavascriptUtils.JavascriptLoader")
      .Constructor<std::string>()
      // A promise: resolves once every file is cached, rejects with the read's error.
      .Method("LoadRootFiles", &JavascriptLoader::LoadRootFiles)
      .Method("ClearCacheFiles", &JavascriptLoader::ClearCacheFiles)
      .Method("DestroyClear", &JavascriptLoader::DestroyClear)
      .Method("FileExists", &JavascriptLoader::FileExists)
      .Method("ReadFile", &JavascriptLoader::ReadFile, Platform::Out{2});
  // Has the same FileExists and ReadFile form as the loader above, including the output argument,
  // but no preload or cache calls, since this loader keeps no cache.
  b.Class<UpdateJavaScriptLoader>("UpdateJavaScriptLoader")
      .Constructor<std::string>()
      .Method("FileExists", &UpdateJavaScriptLoader::FileExists)
      .Method("ReadFile", &UpdateJavaScriptLoader::ReadFile, Platform::Out{2});
}

void BindFileExtension(Platform::Binder& b) {
  using Utils::FileExtension;
  using Utils::FileReadStream;
  // Read is wrapped so that its result reaches the script as ScriptBytes; the other members need
  // no conversion. No constructor is bound, so this binding gives scripts no way to create a
  // stream with `new`.
  b.Class<FileReadStream>("Utils.FileReadStream")
      .ReadonlyProperty("Length", &FileReadStream::Length)
      .ReadonlyProperty("Position", &FileReadStream::Position)
      .Method("Read", [](FileReadStream& s, int32_t count) { return Platform::ScriptBytes(s.Read(count)); })
      .Method("Close", &FileReadStream::Close);
  b.Class<FileExtension>("Utils.FileExtension")
      .StaticMethod("FileExist", &FileExtension::FileExist)
      .StaticMethod("DirectoryExist", &FileExtension::DirectoryExist)
      .StaticMethod("ReadAllText", &FileExtension::ReadAllText)
      .StaticMethod("OpenRead", &FileExtension::OpenRead)
      .StaticMethod("GetFiles", &FileExtension::GetFiles);
}

void BindFarrowbyEntrance(Platform::Binder& b) {
  using QXBase::Farrowby::FarrowbyEntrance;
  // GetInstance is called on the class itself; the other members bound here need an instance.
  Platform::BindComponent<FarrowbyEntrance>(b, "QXBase.Farrowby.FarrowbyEntrance")
      .StaticMethod("GetInstance", &FarrowbyEntrance::GetInstance)
      .Field("OnSceneAppearCallBack", &FarrowbyEntrance::OnSceneAppearCallBack)
      .Field("OnResultCallBack", &FarrowbyEntrance::OnResultCallBack)
      .Field("sceneName", &FarrowbyEntrance::sceneName)
      .Method("StartLoad", &FarrowbyEntrance::StartLoad)
      .Method("SetReady", &FarrowbyEntrance::SetReady)
      .Method("Cancel", &FarrowbyEntrance::Cancel)
      .Method("Clear", &FarrowbyEntrance::Clear)
      .Method("SetResult", &FarrowbyEntrance::SetResult);
}

}  // namespace

// The signature has to stay as it is, because callers pass this function by address in
// ScriptEnvOptions::bindings. A new Bind function must also be called here, or its class stays
// unknown to scripts.
void RegisterStartupBindings(Platform::Binder& binder) {
  BindLogoStart(binder);
  BindAppStart(binder);
  BindJsEntry(binder);
  BindLoadingView(binder);
  BindAppConfig(binder);
  BindLoaders(binder);
  BindFileExtension(binder);
  BindFarrowbyEntrance(binder);
}
