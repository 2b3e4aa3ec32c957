/*
 * Runs the four groups of script bindings on one binder.
 */
#include "assets/bindings.h"

#include "assets/BindingParts.h"

void RegisterAssetsBindings(Platform::Binder& binder) {
  BindUtilities(binder);
  BindAssetCatalog(binder);
  BindHttpTool(binder);
  BindAssetHelper(binder);
}
