// The script layer against its anchors, each measured in the same run and printed beside it:
//   host call int -> int through the binding layer   vs a hand-written V8 callback (goal <= 0.6x,
//                                                       V8's fast API calls for plain numbers)
//   property get through the binding layer           vs a hand-written V8 accessor (goal <= 1.2x)
//   a CommonJS module through require                 vs an ES module of the same text (goal <= 1.5x)
//   2,000 ES modules through the loader, cold          vs bare V8 compile-instantiate-evaluate
//   the same, warm start from the code cache           vs the same bare V8 floor (goal <= 0.5x)
//   node importing the same tree from disk (a reference, not a floor).
// Each comparison runs its anchor and its subject alternately and reports the fastest of each, so
// that a busy machine slows both alike. A benchmark that cannot set up fails the run (exit 1).
#include <benchmark/benchmark.h>
#include <libplatform/libplatform.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/script/ScriptEnv.h"

namespace {

using namespace Platform;
namespace fs = std::filesystem;

constexpr int kCalls = 1'000'000;
constexpr int kModules = 2000;
constexpr int kFlatModules = 500;

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs anchor and subject alternately (each returns the seconds it measured itself, set-up left
// out); the iteration time is the subject's; counters carry the fastest of each and their ratio.
void Compare(benchmark::State& state, const std::function<double()>& anchor, const std::function<double()>& subject,
             double scale, const char* unit) {
  double bestAnchor = std::numeric_limits<double>::infinity(), bestSubject = bestAnchor;
  for (auto _ : state) {
    const double a = anchor();
    const double s = subject();
    if (a < 0 || s < 0) {
      state.SkipWithError("a measurement failed");
      return;
    }
    bestAnchor = std::min(bestAnchor, a);
    bestSubject = std::min(bestSubject, s);
    state.SetIterationTime(s);
  }
  state.counters["anchor"] = bestAnchor * scale;
  state.counters["subject"] = bestSubject * scale;
  state.counters["ratio"] = bestSubject / bestAnchor;
  state.SetLabel(unit);
}

class Counter : public std::enable_shared_from_this<Counter> {
 public:
  int32_t Add(int32_t x) const { return base + x; }
  int32_t GetValue() const { return value; }
  int32_t base = 1;
  int32_t value = 3;
};

class MapLoader : public ModuleLoader {
 public:
  std::map<std::string, std::string> files;
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  std::string ReadFile(const std::string& path, std::string& debugPath) override {
    debugPath = "/bench/" + path;
    return files.at(path);
  }
};

// --- calls and property gets against hand-written callbacks ------------------------------------------

void RawAdd(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* self = static_cast<Counter*>(info.This()->GetAlignedPointerFromInternalField(0));
  int32_t x = info[0]->Int32Value(info.GetIsolate()->GetCurrentContext()).FromJust();
  info.GetReturnValue().Set(self->Add(x));
}
void RawValue(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* self = static_cast<Counter*>(info.This()->GetAlignedPointerFromInternalField(0));
  info.GetReturnValue().Set(self->GetValue());
}

// Installs `rawCounter` (hand-written, as a binding does it: members checked by the class's
// signature) and `boundCounter` (the binding layer).
void Install(ScriptEnv& env, std::shared_ptr<Counter> counter) {
  ScriptScope scope(env);
  v8::Isolate* isolate = env.Isolate();
  v8::Local<v8::Context> context = scope.Context();
  v8::Local<v8::FunctionTemplate> tmpl = v8::FunctionTemplate::New(isolate);
  tmpl->InstanceTemplate()->SetInternalFieldCount(1);
  v8::Local<v8::Signature> signature = v8::Signature::New(isolate, tmpl);
  tmpl->PrototypeTemplate()->Set(isolate, "Add", v8::FunctionTemplate::New(isolate, &RawAdd, {}, signature));
  tmpl->PrototypeTemplate()->SetAccessorProperty(detail::NewString(isolate, "value"),
                                                 v8::FunctionTemplate::New(isolate, &RawValue, {}, signature));
  v8::Local<v8::Object> raw = tmpl->GetFunction(context).ToLocalChecked()->NewInstance(context).ToLocalChecked();
  raw->SetAlignedPointerInInternalField(0, counter.get());
  detail::Discard(context->Global()->Set(context, detail::NewString(isolate, "rawCounter"), raw));
  detail::Discard(context->Global()->Set(context, detail::NewString(isolate, "boundCounter"),
                                         detail::Convert<std::shared_ptr<Counter>>::To(isolate, counter)));
}

struct CallBench {
  std::shared_ptr<Counter> counter = std::make_shared<Counter>();
  std::unique_ptr<ScriptEnv> env;
  std::function<double(int32_t)> loop[2];  // [0] hand-written, [1] binding layer

  explicit CallBench(const char* fn) {
    ScriptEnvOptions options;
    options.globalBindings = false;
    options.bindings = {[](Binder& b) {
      b.Class<Counter>("Bench.Counter").Method("Add", &Counter::Add).ReadonlyProperty("value", &Counter::GetValue);
    }};
    env = std::make_unique<ScriptEnv>(std::make_shared<MapLoader>(), options);
    Install(*env, counter);
    env->RegisterShape<double(int32_t)>();
    // One loop function per target, so each one's call site sees one receiver map.
    const char* targets[] = {"rawCounter", "boundCounter"};
    for (int i = 0; i < 2; ++i) {
      std::string code = std::string("(n) => { const o = ") + targets[i] +
                         "; let s = 0; for (let i = 0; i < n; ++i) s += " + fn + "; return s; }";
      loop[i] = env->Eval<std::function<double(int32_t)>>(code);
      loop[i](20000);  // warm up the optimising compiler
    }
  }
  double Run(int which) {
    double result = 0;
    double s = Seconds([&] { result = loop[which](kCalls); });
    benchmark::DoNotOptimize(result);
    return s;
  }
};

void BM_HostCall(benchmark::State& state) {
  CallBench bench("o.Add(i)");
  Compare(
      state, [&] { return bench.Run(0); }, [&] { return bench.Run(1); }, 1e9 / kCalls, "ns per call");
}

void BM_PropertyGet(benchmark::State& state) {
  CallBench bench("o.value");
  Compare(
      state, [&] { return bench.Run(0); }, [&] { return bench.Run(1); }, 1e9 / kCalls, "ns per get");
}

// --- CommonJS against ES modules of the same text -----------------------------------------------------

// A module body that is valid as both kinds and does a little work at load.
std::string FlatModuleText(int i) {
  return "const base = " + std::to_string(i) + ";\nfunction twice(x) { return 2 * x; }\n" +
         "globalThis.loaded = (globalThis.loaded || 0) + twice(base) - base;\n";
}

double LoadFlat(bool commonJs) {
  auto loader = std::make_shared<MapLoader>();
  for (int i = 0; i < kFlatModules; ++i)
    loader->files["flat/m" + std::to_string(i) + (commonJs ? ".js" : ".mjs")] = FlatModuleText(i);
  ScriptEnvOptions options;
  options.globalBindings = false;
  ScriptEnv env(loader, options);
  double s = Seconds([&] {
    for (int i = 0; i < kFlatModules; ++i)
      env.ExecuteModule("flat/m" + std::to_string(i) + (commonJs ? ".js" : ".mjs"));
  });
  const double expected = static_cast<double>(kFlatModules) * (kFlatModules - 1) / 2;
  return env.Eval<double>("globalThis.loaded") == expected ? s : -1;
}

void BM_RequireVsImport(benchmark::State& state) {
  Compare(
      state, [] { return LoadFlat(false); }, [] { return LoadFlat(true); }, 1e6 / kFlatModules, "us per module");
}

// --- a tree of 2,000 ES modules ---------------------------------------------------------------------

// Module i imports modules 2i+1 and 2i+2 (those that exist) and exports its value plus theirs;
// `functions` more functions (one of them called at load) give it the size of a game's module.
std::string ModuleText(int i, int functions) {
  std::string text;
  std::string sum = std::to_string(i);
  for (int child : {2 * i + 1, 2 * i + 2}) {
    if (child >= kModules) continue;
    text += "import { v as v" + std::to_string(child) + " } from './m" + std::to_string(child) + ".mjs';\n";
    sum += " + v" + std::to_string(child);
  }
  text += "export const v = " + sum + ";\nexport function sum() { return v; }\n";
  for (int f = 0; f < functions; ++f)
    text += "export function f" + std::to_string(f) + "(a, b) {\n  const list = [];\n  for (let k = 0; k < a; ++k) " +
            "list.push({ k, twice: 2 * k, text: 'item ' + k + b });\n  return list.filter((x) => x.k % 2).map((x) => " +
            "x.twice).reduce((s, x) => s + x, 0);\n}\n";
  if (functions > 0) text += "f0(2, '');\n";
  return text;
}

const double kTreeSum = static_cast<double>(kModules) * (kModules - 1) / 2;

std::shared_ptr<MapLoader> TreeLoader(int functions) {
  auto loader = std::make_shared<MapLoader>();
  for (int i = 0; i < kModules; ++i) loader->files["tree/m" + std::to_string(i) + ".mjs"] = ModuleText(i, functions);
  return loader;
}

// Loads the tree in a new environment; `cacheDir` empty: no code cache.
double LoadTree(const std::shared_ptr<MapLoader>& loader, const std::string& cacheDir) {
  ScriptEnvOptions options;
  options.globalBindings = false;
  options.codeCacheDir = cacheDir;
  ScriptEnv env(loader, options);
  double v = 0;
  double s = Seconds([&] { v = env.ExecuteModule<double>("tree/m0.mjs", "v"); });
  return v == kTreeSum ? s : -1;
}

// Bare V8: the same sources, a resolver that looks the specifier up in a map.
struct BareTree {
  std::map<std::string, std::string> sources;
  std::map<std::string, v8::Global<v8::Module>> compiled;
};
BareTree* g_bare = nullptr;

v8::MaybeLocal<v8::Module> BareCompile(v8::Isolate* isolate, const std::string& name) {
  auto it = g_bare->compiled.find(name);
  if (it != g_bare->compiled.end()) return it->second.Get(isolate);
  v8::ScriptOrigin origin(isolate, detail::NewString(isolate, name), 0, 0, false, -1, v8::Local<v8::Value>(), false,
                          false, true);
  v8::ScriptCompiler::Source source(detail::NewString(isolate, g_bare->sources.at(name)), origin);
  v8::Local<v8::Module> module = v8::ScriptCompiler::CompileModule(isolate, &source).ToLocalChecked();
  g_bare->compiled[name].Reset(isolate, module);
  return module;
}

v8::MaybeLocal<v8::Module> BareResolve(v8::Local<v8::Context> context, v8::Local<v8::String> specifier,
                                       v8::Local<v8::FixedArray>, v8::Local<v8::Module>) {
  return BareCompile(context->GetIsolate(), detail::ToUtf8(context->GetIsolate(), specifier).substr(2));
}

// The floor: compile, instantiate and evaluate the tree in a fresh isolate.
double BareTreeOnce(BareTree& tree) {
  v8::Isolate::CreateParams params;
  std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
  params.array_buffer_allocator = allocator.get();
  v8::Isolate* isolate = v8::Isolate::New(params);
  double s = -1;
  {
    v8::Isolate::Scope isolateScope(isolate);
    v8::HandleScope handles(isolate);
    v8::Local<v8::Context> context = v8::Context::New(isolate);
    v8::Context::Scope contextScope(context);
    double v = 0;
    s = Seconds([&] {
      v8::Local<v8::Module> root = BareCompile(isolate, "m0.mjs").ToLocalChecked();
      if (!root->InstantiateModule(context, &BareResolve).FromMaybe(false)) return;
      detail::Discard(root->Evaluate(context));
      isolate->PerformMicrotaskCheckpoint();
      v = root->GetModuleNamespace()
              .As<v8::Object>()
              ->Get(context, detail::NewString(isolate, "v"))
              .ToLocalChecked()
              ->NumberValue(context)
              .FromJust();
    });
    if (v != kTreeSum) s = -1;
    tree.compiled.clear();
  }
  isolate->Dispose();
  return s;
}

struct TreeBench {
  BareTree tree;
  std::shared_ptr<MapLoader> loader;
  explicit TreeBench(int functions) : loader(TreeLoader(functions)) {
    for (int i = 0; i < kModules; ++i) tree.sources["m" + std::to_string(i) + ".mjs"] = ModuleText(i, functions);
    g_bare = &tree;
    ScriptEnv init(std::make_shared<MapLoader>());  // V8 is initialised with the engine's flags
  }
};

void BM_ModuleTree_Cold(benchmark::State& state) {
  TreeBench bench(static_cast<int>(state.range(0)));
  Compare(
      state, [&] { return BareTreeOnce(bench.tree); }, [&] { return LoadTree(bench.loader, ""); }, 1e3,
      "ms per 2,000 modules");
}

void BM_ModuleTree_WarmCodeCache(benchmark::State& state) {
  TreeBench bench(static_cast<int>(state.range(0)));
  fs::path dir = fs::temp_directory_path() / ("gh_bench_code_cache_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  if (LoadTree(bench.loader, dir.string()) < 0) {  // the first start fills the cache
    state.SkipWithError("the cold start failed");
    return;
  }
  Compare(
      state, [&] { return BareTreeOnce(bench.tree); }, [&] { return LoadTree(bench.loader, dir.string()); }, 1e3,
      "ms per 2,000 modules");
  fs::remove_all(dir);
}

// `node` importing the tree from files, less node's start-up (an empty module), in real time.
void BM_ModuleTree_Node(benchmark::State& state) {
  if (std::system("node --version > /dev/null 2>&1") != 0) {
    state.SkipWithError("node is not installed");
    return;
  }
  fs::path dir = fs::temp_directory_path() / ("gh_bench_tree_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < kModules; ++i) std::ofstream(dir / ("m" + std::to_string(i) + ".mjs")) << ModuleText(i, 0);
  std::ofstream(dir / "empty.mjs") << "";
  auto timeOf = [](const std::string& command) {
    return Seconds([&] {
      if (std::system(command.c_str()) != 0) throw std::runtime_error(command);
    });
  };
  TreeBench bench(0);
  try {
    Compare(
        state, [&] { return BareTreeOnce(bench.tree); },
        [&] {
          return std::max(timeOf("node " + (dir / "m0.mjs").string()) - timeOf("node " + (dir / "empty.mjs").string()),
                          0.0);
        },
        1e3, "ms per 2,000 modules (node, a reference)");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  fs::remove_all(dir);
}

// Prints each comparison's figures beside its anchor once the runs are done, and remembers failures.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Line {
    std::string name, unit;
    double anchor, subject, ratio;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        failed = true;
        continue;
      }
      auto get = [&](const char* key) {
        auto it = run.counters.find(key);
        return it == run.counters.end() ? 0.0 : static_cast<double>(it->second);
      };
      lines.push_back({run.benchmark_name(), run.report_label, get("anchor"), get("subject"), get("ratio")});
    }
  }
  std::vector<Line> lines;
  bool failed = false;
};

struct Figure {
  const char* benchmark;
  const char* subject;
  const char* anchor;
  const char* goal;
};
constexpr Figure kFigures[] = {
    {"BM_HostCall", "host call (binding layer)", "hand-written V8 callback", "<= 0.6x"},
    {"BM_PropertyGet", "property get (binding layer)", "hand-written V8 accessor", "<= 1.2x"},
    {"BM_RequireVsImport", "CommonJS module through require", "ES module of the same text", "<= 1.5x"},
    {"BM_ModuleTree_Cold/0", "2,000 small ES modules, cold", "bare V8 compile", ""},
    {"BM_ModuleTree_WarmCodeCache/0", "2,000 small ES modules, warm", "bare V8 compile", "<= 0.5x"},
    {"BM_ModuleTree_Cold/8", "2,000 game-sized ES modules, cold", "bare V8 compile", ""},
    {"BM_ModuleTree_WarmCodeCache/8", "2,000 game-sized modules, warm", "bare V8 compile", "<= 0.5x"},
    {"BM_ModuleTree_Node", "node importing the tree", "bare V8 compile", "reference"},
};

}  // namespace

BENCHMARK(BM_HostCall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_PropertyGet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_RequireVsImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_ModuleTree_Cold)->Arg(0)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ModuleTree_WarmCodeCache)->Arg(0)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ModuleTree_Node)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-36s %-28s %12s %12s %8s  %s\n", "figure", "anchor", "anchor", "figure", "ratio", "goal");
  for (const Figure& f : kFigures) {
    for (const auto& line : reporter.lines) {
      // "BM_X/8/iterations:8/manual_time" is figure "BM_X/8"; "BM_Y/iterations:..." is "BM_Y".
      std::string name = line.name.substr(0, line.name.find("/iterations"));
      if (name != f.benchmark) continue;
      std::printf("%-36s %-28s %12.3f %12.3f %7.2fx  %s (%s)\n", f.subject, f.anchor, line.anchor, line.subject,
                  line.ratio, f.goal, line.unit.c_str());
    }
  }
  benchmark::Shutdown();
  return reporter.failed ? 1 : 0;
}
