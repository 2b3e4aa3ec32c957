#pragma once
// The scenes of the application, registered in build order; the first one opens at start-up.
// Main thread only.
#include "app/AppOptions.h"
#include "platform/engine/Engine.h"

namespace GameHost {

// Registers every scene with the engine; returns the build index of the scene to open first.
int RegisterScenes(Platform::Engine& engine, const AppOptions& options);

}  // namespace GameHost
