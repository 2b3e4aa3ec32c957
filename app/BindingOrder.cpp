/*
 * Keeps the ordered table of script binding registrations and hands it out in two ways.
 * AllBindingFunctions copies the functions into a list for one environment's options, while
 * AddAllBindings passes them to ScriptBindings. Both walk the same table, so a new row reaches
 * both in the same place.
 */
#include "app/BindingOrder.h"

#include "assets/bindings.h"
#include "devtools/bindings.h"
#include "network/bindings.h"
#include "platform/script/PlatformBindings.h"
#include "platform/uikit/bindings.h"
#include "sdk/bindings.h"
#include "startup/bindings.h"
#include "ui/bindings.h"

namespace GameHost {

const std::vector<FolderBindings>& BindingOrder() {
  // Built on the first call, then shared by reference. Moving a row can change the checked-in
  // listings, because the listing test registers the rows cumulatively and credits each entry to
  // the first row that brings it.
  static const std::vector<FolderBindings> order = {
      {"platform", "platform/script/bindings_listing.txt", &Platform::RegisterPlatformBindings},
      {"uikit", "platform/uikit/bindings_listing.txt", &Platform::RegisterUikitBindings},
      {"ui", "ui/bindings_listing.txt", &RegisterUiBindings},
      {"network", "network/bindings_listing.txt", &RegisterNetworkBindings},
      {"startup", "startup/bindings_listing.txt", &RegisterStartupBindings},
      {"devtools", "devtools/bindings_listing.txt", &RegisterDevtoolsBindings},
      {"assets", "assets/bindings_listing.txt", &RegisterAssetsBindings},
      {"sdk", "sdk/bindings_listing.txt", &RegisterSdkBindings},
  };
  return order;
}

std::vector<Platform::BindingFunction> AllBindingFunctions() {
  std::vector<Platform::BindingFunction> fns;
  for (const FolderBindings& f : BindingOrder()) fns.push_back(f.registration);
  return fns;
}

void AddAllBindings() {
  for (const FolderBindings& f : BindingOrder()) Platform::ScriptBindings::Add(f.registration);
}

}  // namespace GameHost
