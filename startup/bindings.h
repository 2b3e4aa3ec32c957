#pragma once
// Script bindings of the start-up and script host (subsystem 2), of the network layer (subsystem 1) and
// the few engine types the start-up scripts need. Main thread only.
namespace Platform {
class Binder;
}

// LogoStart, AppStart, JsEntry, LoadingView, AppConfig, AppConfigData (global), JavascriptUtils.*,
// UpdateJavaScriptLoader, Utils.FileExtension, QXBase.Farrowby.FarrowbyEntrance.
void RegisterStartupBindings(Platform::Binder& binder);
// GameApp.Engine, GameApp.Engine.Common, GameApp.Engine.Network, GameApp.Engine.RPC.
void RegisterNetworkBindings(Platform::Binder& binder);
// GameApp.Engine.Common alone (part of RegisterNetworkBindings).
void BindNetworkCommon(Platform::Binder& binder);
// host.Platform.Application and host.Platform.GameObject, when no other folder has bound them.
void RegisterStartupPlatformBindings(Platform::Binder& binder);
