// Start-up and idle-frame benchmarks of the script host.
//
//   BM_StartupToMainEntry_gamehost_zip / _folder
//                                   process start of gamehost to the log line of mainEntry, with 2,000
//                                   generated CommonJS modules in the persistent script tree imported by
//                                   the main entry; the fixed 0.2 s between UpdateComplete and SetStart
//                                   is subtracted, the debugger wait is off.
//   BM_StartupToMainEntry_node          process start of node to the same line, importing the same tree.
//   BM_IdleFrame                    one engine frame of scene "Main" with the scripts running and idle
//                                   (in process, stepped clock).
//   BM_IdleFrame_emptyEngine        one engine frame with nothing in it: the idle frame's anchor.
//
// Each figure is printed again at the end beside its anchor, measured in the same run, as a ratio. A
// benchmark that cannot set itself up fails the run (exit status 1), so a broken set-up is never read as
// a figure.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "app/BindingOrder.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Package.h"
#include "platform/engine/PreferenceStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/script/Binder.h"
#include "startup/AppStart.h"
#include "startup/StartupScenes.h"
#include "tests/startup/ChildProcess.h"
#include "tests/startup/FreePort.h"

namespace {

namespace fs = std::filesystem;
constexpr int kModules = 2000;

bool g_setupFailed = false;
// Mean seconds per iteration of each benchmark that ran, for the closing ratios.
std::map<std::string, std::pair<double, int>> g_seconds;

void Fail(benchmark::State& state, const char* why) {
  g_setupFailed = true;
  state.SkipWithError(why);
}
void Record(const std::string& name, double seconds) {
  auto& [sum, n] = g_seconds[name];
  sum += seconds;
  ++n;
}
// For benchmarks the library calls again with growing iteration counts: the run with the most counts.
std::map<std::string, std::pair<int64_t, double>> g_perIteration;
void RecordRun(const std::string& name, const benchmark::State& state, std::chrono::steady_clock::time_point start) {
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto& [iterations, per] = g_perIteration[name];
  if (static_cast<int64_t>(state.iterations()) >= iterations) {
    iterations = static_cast<int64_t>(state.iterations());
    per = seconds / static_cast<double>(state.iterations());
  }
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A package whose update script completes at once and whose main entry imports the generated tree,
// and a data folder holding that tree (20 folders of 100 modules, each requiring its predecessor in
// the folder, all reached from gen/index.js).
struct BenchTree {
  fs::path root, package, data;
  BenchTree() {
    std::random_device rd;
    root = fs::temp_directory_path() / ("gh_bench_startup_" + std::to_string(rd()));
    package = root / "package";
    data = root / "data";
    fs::create_directories(root);
    fs::copy(GH_SAMPLE_PACKAGE, package, fs::copy_options::recursive);
    Write(package / "assets/javascript/app-update.js",
          "exports.main = function (appStart) { appStart.UpdateComplete(); };\n");
    Write(package / "res/JavaScript/main-entry.mjs",
          "import gen from '../gen/index.js';\n"
          "export function mainEntry(jsEntry) { console.log('[bench] mainEntry ' + gen.count); }\n");
    Write(data / "res/res_version.txt", "1.0.0.1");
    fs::path scripts = data / "res/javascript";
    std::string index = "let count = 0;\n";
    for (int d = 0; d < kModules / 100; ++d) {
      for (int m = 0; m < 100; ++m) {
        char name[64];
        std::snprintf(name, sizeof name, "gen/d%02d/m%03d.js", d, m);
        std::string body;
        if (m > 0) {
          char prev[8];
          std::snprintf(prev, sizeof prev, "%03d", m - 1);
          body = "const prev = require('./m" + std::string(prev) + ".js');\n";
        }
        body += "function area(w, h) { return w * h + " + std::to_string(m) + "; }\n";
        body += "module.exports = { id: " + std::to_string(d * 100 + m) + ", area" + (m ? ", prev" : "") + " };\n";
        Write(scripts / name, body);
        index += "count += require('./" + std::string(name + 4) + "').id >= 0 ? 1 : 0;\n";
      }
    }
    index += "module.exports = { count };\n";
    Write(scripts / "gen/index.js", index);
    // node: the same tree beside an ES entry that imports it.
    Write(scripts / "node-main.mjs",
          "import gen from './gen/index.js';\nconsole.log('[bench] mainEntry ' + gen.count);\n");
  }
  // The package as a zip, as a phone holds it (resource lookups use the archive's index).
  fs::path Zip() {
    fs::path path = root / "package.zip";
    if (fs::exists(path)) return path;
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto& e : fs::recursive_directory_iterator(package)) {
      if (!e.is_regular_file()) continue;
      std::string name = e.path().lexically_relative(package).generic_string();
      zip_file_add(z, name.c_str(), zip_source_file(z, e.path().c_str(), 0, -1), ZIP_FL_ENC_UTF_8);
    }
    zip_close(z);
    return path;
  }
  ~BenchTree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

BenchTree& Tree() {
  static BenchTree tree;
  return tree;
}

double SecondsToLine(const std::string& program, const std::vector<std::string>& args, const std::string& line) {
  auto start = std::chrono::steady_clock::now();
  e2e::ChildProcess child(program, args);
  bool found = child.WaitForLine(line, std::chrono::seconds(60));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  child.Kill();
  return found ? seconds : -1;
}

void StartupToMainEntry(benchmark::State& state, bool zip, const char* name) {
  BenchTree& tree = Tree();
  const std::string package = zip ? tree.Zip().string() : tree.package.string();
  for (auto _ : state) {
    fs::remove_all(tree.data / "prefs.dat");
    double s = SecondsToLine(GH_GAMEHOST,
                             {"--package", package, "--data", tree.data.string(), "--consent", "accept", "--debug-wait",
                              "off", "--debug-port", std::to_string(e2e::FreePort()), "--fps", "1000", "--seconds", "60"},
                             "[bench] mainEntry 2000");
    if (s < 0) return Fail(state, "gamehost did not reach mainEntry");
    s -= AppStart::kEnterGameDelaySeconds;  // the fixed wait between UpdateComplete and SetStart
    state.SetIterationTime(s);
    Record(name, s);
  }
}
void BM_StartupToMainEntry_gamehost_zip(benchmark::State& state) {
  StartupToMainEntry(state, true, "BM_StartupToMainEntry_gamehost_zip");
}
void BM_StartupToMainEntry_gamehost_folder(benchmark::State& state) {
  StartupToMainEntry(state, false, "BM_StartupToMainEntry_gamehost_folder");
}
BENCHMARK(BM_StartupToMainEntry_gamehost_zip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupToMainEntry_gamehost_folder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupToMainEntry_node(benchmark::State& state) {
  BenchTree& tree = Tree();
  const std::string entry = (tree.data / "res/javascript/node-main.mjs").string();
  for (auto _ : state) {
    double s = SecondsToLine("/usr/bin/node", {entry}, "[bench] mainEntry 2000");
    if (s < 0) return Fail(state, "node did not run (is /usr/bin/node installed?)");
    state.SetIterationTime(s);
    Record("BM_StartupToMainEntry_node", s);
  }
}
BENCHMARK(BM_StartupToMainEntry_node)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleFrame(benchmark::State& state) {
  BenchTree& tree = Tree();
  static bool entered = false;
  entered = false;
  Platform::Log::SetOutput([](Platform::LogLevel, std::string_view line) {
    if (line.find("[bench] mainEntry") != std::string_view::npos) entered = true;
  });
  static bool bound = false;
  if (!bound) {
    GameHost::AddAllBindings();  // the one binding list gamehost registers
    bound = true;
  }
  auto clock = std::make_shared<Platform::SteppedClock>();
  fs::remove_all(tree.data / "prefs.dat");
  Platform::EngineOptions options;
  options.clock = clock;
  options.package = Platform::Package::Open(tree.Zip());
  options.dataPath = tree.data;
  Platform::Engine engine(std::move(options));
  Platform::PlayerPrefs::SetString("AcceptAllProtocal1", "true");
  Startup::StartupOptions startup;
  startup.waitDebug = false;
  startup.debugPort = 0;  // any free port
  int first = Startup::RegisterStartupScenes(engine.GetScenes(), startup);
  engine.GetScenes().OpenFirstScene(first);
  // Through the start-up (the preload's reads finish in real time on worker threads).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!entered && std::chrono::steady_clock::now() < deadline) {
    engine.StepFrame(1.0 / 60);
    if (!entered) ::usleep(100);
  }
  if (!entered) {
    engine.Shutdown();
    Platform::Log::ResetOutput();
    return Fail(state, "the scripts did not start");
  }
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.StepFrame(1.0 / 60);
  RecordRun("BM_IdleFrame", state, start);
  engine.Shutdown();
  Platform::Log::ResetOutput();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame_emptyEngine(benchmark::State& state) {
  Platform::EngineOptions options;
  options.clock = std::make_shared<Platform::SteppedClock>();
  Platform::Engine engine(std::move(options));
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) engine.StepFrame(1.0 / 60);
  RecordRun("BM_IdleFrame_emptyEngine", state, start);
}
BENCHMARK(BM_IdleFrame_emptyEngine)->Unit(benchmark::kMicrosecond);

// Each figure beside its anchor from this run.
void PrintRatios() {
  auto mean = [](const std::string& name) -> std::optional<double> {
    if (auto it = g_seconds.find(name); it != g_seconds.end() && it->second.second > 0)
      return it->second.first / it->second.second;
    if (auto it = g_perIteration.find(name); it != g_perIteration.end() && it->second.first > 0)
      return it->second.second;
    return std::nullopt;
  };
  struct Pair {
    const char* figure;
    const char* anchor;
    const char* what;
    double scale;  // to the unit shown
    const char* unit;
  } pairs[] = {
      {"BM_StartupToMainEntry_gamehost_zip", "BM_StartupToMainEntry_node", "node, same module tree", 1e3, "ms"},
      {"BM_StartupToMainEntry_gamehost_folder", "BM_StartupToMainEntry_node", "node, same module tree", 1e3, "ms"},
      {"BM_IdleFrame", "BM_IdleFrame_emptyEngine", "an empty engine frame", 1e6, "us"},
  };
  std::printf("\nfigures beside their anchors (same run)\n");
  for (const Pair& p : pairs) {
    auto f = mean(p.figure), a = mean(p.anchor);
    if (!f) continue;
    if (!a) {
      std::printf("  %-38s %10.3f %s   (anchor %s not run)\n", p.figure, *f * p.scale, p.unit, p.anchor);
      continue;
    }
    std::printf("  %-38s %10.3f %s   %s %.3f %s   ratio %.2fx\n", p.figure, *f * p.scale, p.unit, p.what,
                *a * p.scale, p.unit, *f / *a);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  if (g_setupFailed) {
    std::fprintf(stderr, "bench_startup: a benchmark could not set itself up (see its error above)\n");
    return 1;
  }
  return 0;
}
