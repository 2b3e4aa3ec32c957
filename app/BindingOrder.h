#pragma once
// The one list of every folder's script bindings, in the order a script environment runs them: base
// classes first (the engine's types, the UI toolkit's, the components built on them), then the system
// folders. gamehost, the listing test and the benchmarks all take it from here, so they cannot drift.
// A new folder adds one entry here and a `bindings_listing.txt` beside its `bindings.cpp`
// (GH_UPDATE_LISTING=1 app/gh_binding_listing_test writes it).
#include <string_view>
#include <vector>

#include "platform/script/Binder.h"

namespace GameHost {

struct FolderBindings {
  std::string_view name;     // what the listing test calls it
  std::string_view listing;  // checked-in listing of what it adds, relative to the source root
  Platform::BindingFunction registration;
};

const std::vector<FolderBindings>& BindingOrder();

// The registrations alone, in order (for ScriptEnvOptions::bindings).
std::vector<Platform::BindingFunction> AllBindingFunctions();

// Adds every registration to the list each new script environment runs. Once per process.
void AddAllBindings();

}  // namespace GameHost
