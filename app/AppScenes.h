#pragma once
// The scenes of the application, registered in build order; the first one opens at start-up.
// Main thread only.
#include "app/AppOptions.h"
#include "platform/engine/Engine.h"

namespace GameHost {

// Adds every folder's script bindings to the list each new script environment runs. Once per process.
void RegisterBindings();

// Registers every scene with the engine (and the --consent click); returns the build index of the
// scene to open first.
int RegisterScenes(Platform::Engine& engine, const AppOptions& options);

}  // namespace GameHost
