#pragma once
// The scenes of the start-up road, registered with the engine in build order: "Logo" (the consent
// scene, opened first), "Main" (the object "Entry" with AppStart and JsEntry, the loading view
// "LoginLoadingView" under "RootCanvas") and "SceneLoading" (the preloader's additive scene).
// Main thread only.
#include <cstdint>
#include <optional>

namespace Platform {
class SceneSystem;
}

namespace Startup {

// Overrides of the main script host's debugger fields (the scene's values stand without them).
struct StartupOptions {
  std::optional<int32_t> debugPort;
  std::optional<bool> waitDebug;
  std::optional<int32_t> waitDebugTime;
};

// Registers the three scenes; returns the build index of "Logo".
int RegisterStartupScenes(Platform::SceneSystem& scenes, const StartupOptions& options = {});

}  // namespace Startup
