#pragma once
// The binding functions of this folder's class families (called by RegisterAssetsBindings in order).
namespace Platform {
class Binder;
}

void BindUtilities(Platform::Binder& b);
void BindAssetCatalog(Platform::Binder& b);
void BindHttpTool(Platform::Binder& b);
void BindAssetHelper(Platform::Binder& b);
