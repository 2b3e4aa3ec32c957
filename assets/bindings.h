#pragma once
// Script bindings of the asset, download and utility subsystem (global namespace: AssetCatalog,
// AssetHelper, HttpRequestTool, the download records and handler, WebRequestUtil, WebRequestExtension,
// GZip, MD5Tool, HashTool, StringHelper, ScreenShot, QXObjectExtension) and of the platform types they
// hand to scripts (host.Platform: WebRequest and its handlers, the asset system's handles and assets).
// Main thread only.
namespace Platform {
class Binder;
}

void RegisterAssetsBindings(Platform::Binder& binder);
