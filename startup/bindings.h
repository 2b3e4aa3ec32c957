#pragma once
// Script bindings of the start-up and script host (subsystem 2) and the few engine types the start-up
// scripts need. Main thread only.
namespace Platform {
class Binder;
}

// LogoStart, AppStart, JsEntry, LoadingView, AppConfig, AppConfigData (global), JavascriptUtils.*,
// UpdateJavaScriptLoader, Utils.FileExtension, QXBase.Farrowby.FarrowbyEntrance.
void RegisterStartupBindings(Platform::Binder& binder);
