// gamehost: opens the application package, registers the scenes, opens the first one and runs the
// frame loop in real time until the game quits, a limit is reached or the process is interrupted.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppOptions.h"
#include "app/AppScenes.h"
#include "app/ConsoleTerminal.h"
#include "app/RunWatchdog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Package.h"
#include "platform/engine/SceneManager.h"
#include "platform/java/JavaVm.h"
#include "startup/StartupStatus.h"

namespace {

Platform::Engine* g_engine = nullptr;

// Ends the loop after the current frame, so quit steps run and preferences are written; a script that
// holds the frame is ended by the run watchdog.
extern "C" void OnSignal(int) {
  if (g_engine) g_engine->RequestQuit();
  GameHost::RunWatchdog::OnStopSignal();
}

int Fail(const std::string& reason, int status = 1) {
  std::fprintf(stderr, "gamehost: %s\n", reason.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<std::string> args(argv + 1, argv + argc);
  GameHost::ParseResult parsed = GameHost::ParseAppOptions(args);
  if (!parsed.Ok()) return Fail(parsed.error + " (see --help)", 2);  // the one place that says it
  GameHost::AppOptions options = parsed.options;
  if (options.help) {
    std::fputs(GameHost::UsageText().c_str(), stdout);
    return 0;
  }

  fs::path packagePath = options.package;
  if (packagePath.empty()) {
    packagePath = GameHost::DefaultPackagePath(fs::path(argv[0]));
    if (packagePath.empty()) return Fail("no --package given and the sample package examples/package was not found");
  }
  std::string error;
  std::shared_ptr<Platform::Package> package = Platform::Package::Open(packagePath, &error);
  if (!package) return Fail(error);
  if (!package->DirectoryExists("res") && !package->DirectoryExists("assets"))
    return Fail("not an application package (no res/ or assets/): " + package->Path().string());

  fs::path dataPath = options.data.empty() ? GameHost::DefaultDataPath() : options.data;
  std::error_code ec;
  fs::create_directories(dataPath, ec);
  if (ec || !fs::is_directory(dataPath, ec)) return Fail("cannot use the data folder " + dataPath.string());

  // The SDK bridge's Java VM starts in-process on first use, with the stand-in classes of --classpath.
  Platform::Java::JavaVm::Configure({.classPath = options.classPath});

  Platform::EngineOptions engineOptions;
  engineOptions.package = package;
  engineOptions.dataPath = dataPath;
  engineOptions.screenWidth = options.resolution.width;
  engineOptions.screenHeight = options.resolution.height;
  Platform::Engine engine(std::move(engineOptions));
  g_engine = &engine;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  // A start-up that stops on an error leaves the app on its loading view; the program ends after that
  // frame and reports it. A stop that follows a quit request (a signal) is part of the quitting.
  std::optional<std::string> startupStopped;
  Startup::StartupStatus::SetStopHandler([&](const std::string& reason) {
    if (engine.IsQuitRequested()) return;
    startupStopped = reason;
    engine.RequestQuit();
  });

  GameHost::RegisterBindings();
  int first = GameHost::RegisterScenes(engine, options);
  if (!engine.GetScenes().OpenFirstScene(first)) return Fail("the first scene could not be opened");
  const Platform::RunLimits limits{.frames = options.frames, .seconds = options.seconds, .fps = options.fps};
  std::unique_ptr<GameHost::ConsoleTerminal> console;
  if (options.console) console = std::make_unique<GameHost::ConsoleTerminal>(engine, 0);
  {
    GameHost::RunWatchdog watchdog(engine, limits);  // also watches the shutdown's quit steps
    engine.Run(limits);
    engine.Shutdown();
  }
  console.reset();
  g_engine = nullptr;
  Startup::StartupStatus::SetStopHandler(nullptr);
  if (startupStopped) return Fail("start-up stopped: " + *startupStopped);
  return 0;
}
