// The binding layer and the module loader against bare V8 doing the same work:
//   host call int -> int and property get through the binding layer vs hand-written templates;
//   a tree of 2,000 small ES modules through the loader vs compile-instantiate-evaluate with a
//   trivial resolver, and vs `node` importing the same tree from disk (a reference, not a floor).
// Each call benchmark runs a script loop of a million calls, so its time in milliseconds reads as
// nanoseconds per call.
#include <benchmark/benchmark.h>
#include <libplatform/libplatform.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "platform/script/ScriptEnv.h"

namespace {

using namespace Platform;

constexpr int kCalls = 1'000'000;
constexpr int kModules = 2000;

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

// --- hand-written floor ----------------------------------------------------------------------------

void RawAdd(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* self = static_cast<Counter*>(info.This()->GetAlignedPointerFromInternalField(0));
  int32_t x = info[0]->Int32Value(info.GetIsolate()->GetCurrentContext()).FromJust();
  info.GetReturnValue().Set(self->Add(x));
}
void RawValue(const v8::FunctionCallbackInfo<v8::Value>& info) {
  auto* self = static_cast<Counter*>(info.This()->GetAlignedPointerFromInternalField(0));
  info.GetReturnValue().Set(self->GetValue());
}

// Installs `rawCounter` (hand-written) and `boundCounter` (binding layer) in the environment.
void Install(ScriptEnv& env, std::shared_ptr<Counter> counter) {
  ScriptScope scope(env);
  v8::Isolate* isolate = env.Isolate();
  v8::Local<v8::Context> context = scope.Context();
  v8::Local<v8::FunctionTemplate> tmpl = v8::FunctionTemplate::New(isolate);
  tmpl->InstanceTemplate()->SetInternalFieldCount(1);
  tmpl->PrototypeTemplate()->Set(isolate, "Add", v8::FunctionTemplate::New(isolate, &RawAdd));
  tmpl->PrototypeTemplate()->SetAccessorProperty(detail::NewString(isolate, "value"),
                                                 v8::FunctionTemplate::New(isolate, &RawValue));
  v8::Local<v8::Object> raw = tmpl->GetFunction(context).ToLocalChecked()->NewInstance(context).ToLocalChecked();
  raw->SetAlignedPointerInInternalField(0, counter.get());
  detail::Discard(context->Global()->Set(context, detail::NewString(isolate, "rawCounter"), raw));
  detail::Discard(context->Global()->Set(context, detail::NewString(isolate, "boundCounter"),
                                         detail::Convert<std::shared_ptr<Counter>>::To(isolate, counter)));
}

std::unique_ptr<ScriptEnv> CallEnv(std::shared_ptr<Counter> counter) {
  ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {[](Binder& b) {
    b.Class<Counter>("Bench.Counter").Method("Add", &Counter::Add).ReadonlyProperty("value", &Counter::GetValue);
  }};
  auto env = std::make_unique<ScriptEnv>(std::make_shared<MapLoader>(), options);
  Install(*env, counter);
  env->Eval(R"JS(
    globalThis.calls = (o, n) => { let s = 0; for (let i = 0; i < n; ++i) s += o.Add(i); return s; };
    globalThis.gets = (o, n) => { let s = 0; for (let i = 0; i < n; ++i) s += o.value; return s; };
  )JS");
  return env;
}

void RunLoop(benchmark::State& state, const char* fn, const char* target) {
  auto counter = std::make_shared<Counter>();
  auto env = CallEnv(counter);
  env->RegisterShape<double(int32_t)>();
  auto loop = env->Eval<std::function<double(int32_t)>>(std::string("(n) => ") + fn + "(" + target + ", n)");
  loop(10000);  // warm up the optimising compiler
  for (auto _ : state) benchmark::DoNotOptimize(loop(kCalls));
}

void BM_HostCall_Raw(benchmark::State& s) { RunLoop(s, "calls", "rawCounter"); }
void BM_HostCall_Binder(benchmark::State& s) { RunLoop(s, "calls", "boundCounter"); }
void BM_PropertyGet_Raw(benchmark::State& s) { RunLoop(s, "gets", "rawCounter"); }
void BM_PropertyGet_Binder(benchmark::State& s) { RunLoop(s, "gets", "boundCounter"); }

// --- module tree -----------------------------------------------------------------------------------

// Module i imports modules 2i+1 and 2i+2 (those that exist) and exports its value plus theirs.
std::string ModuleText(int i) {
  std::string text;
  std::string sum = std::to_string(i);
  for (int child : {2 * i + 1, 2 * i + 2}) {
    if (child >= kModules) continue;
    text += "import { v as v" + std::to_string(child) + " } from './m" + std::to_string(child) + ".mjs';\n";
    sum += " + v" + std::to_string(child);
  }
  return text + "export const v = " + sum + ";\n";
}

std::shared_ptr<MapLoader> TreeLoader() {
  auto loader = std::make_shared<MapLoader>();
  for (int i = 0; i < kModules; ++i) loader->files["tree/m" + std::to_string(i) + ".mjs"] = ModuleText(i);
  return loader;
}

const double kTreeSum = static_cast<double>(kModules) * (kModules - 1) / 2;

void BM_ModuleTree_Loader(benchmark::State& state) {
  auto loader = TreeLoader();
  for (auto _ : state) {
    state.PauseTiming();
    ScriptEnvOptions options;
    options.globalBindings = false;
    auto env = std::make_unique<ScriptEnv>(loader, options);
    state.ResumeTiming();
    double v = env->ExecuteModule<double>("tree/m0.mjs", "v");
    state.PauseTiming();
    if (v != kTreeSum) state.SkipWithError("wrong sum");
    env.reset();
    state.ResumeTiming();
  }
}

// Bare V8: the same sources, a resolver that looks the specifier up in a map.
struct BareTree {
  std::map<std::string, std::string> sources;
  std::map<std::string, v8::Global<v8::Module>> compiled;
  std::map<int, std::string> names;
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

void BM_ModuleTree_BareV8(benchmark::State& state) {
  BareTree tree;
  for (int i = 0; i < kModules; ++i) tree.sources["m" + std::to_string(i) + ".mjs"] = ModuleText(i);
  g_bare = &tree;
  // An environment makes sure V8 is initialised; the bare isolates below are plain V8.
  { ScriptEnv init(std::make_shared<MapLoader>()); }
  for (auto _ : state) {
    state.PauseTiming();
    v8::Isolate::CreateParams params;
    std::unique_ptr<v8::ArrayBuffer::Allocator> allocator(v8::ArrayBuffer::Allocator::NewDefaultAllocator());
    params.array_buffer_allocator = allocator.get();
    v8::Isolate* isolate = v8::Isolate::New(params);
    {
      v8::Isolate::Scope isolateScope(isolate);
      v8::HandleScope handles(isolate);
      v8::Local<v8::Context> context = v8::Context::New(isolate);
      v8::Context::Scope contextScope(context);
      state.ResumeTiming();
      v8::Local<v8::Module> root = BareCompile(isolate, "m0.mjs").ToLocalChecked();
      if (!root->InstantiateModule(context, &BareResolve).FromMaybe(false)) state.SkipWithError("instantiate");
      (void)root->Evaluate(context);
      isolate->PerformMicrotaskCheckpoint();
      double v = root->GetModuleNamespace()
                     .As<v8::Object>()
                     ->Get(context, detail::NewString(isolate, "v"))
                     .ToLocalChecked()
                     ->NumberValue(context)
                     .FromJust();
      state.PauseTiming();
      if (v != kTreeSum) state.SkipWithError("wrong sum");
      tree.compiled.clear();
    }
    isolate->Dispose();
    state.ResumeTiming();
  }
}

// `node` importing the tree from files, less node's start-up (an empty module), in real time.
void BM_ModuleTree_Node(benchmark::State& state) {
  if (std::system("node --version > /dev/null 2>&1") != 0) {
    state.SkipWithError("node is not installed");
    return;
  }
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("gh_bench_tree_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < kModules; ++i) std::ofstream(dir / ("m" + std::to_string(i) + ".mjs")) << ModuleText(i);
  std::ofstream(dir / "empty.mjs") << "";
  auto timeOf = [](const std::string& command) {
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(command.c_str());
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return rc == 0 ? s : -1.0;
  };
  const std::string node = "node ";
  for (auto _ : state) {
    double empty = timeOf(node + (dir / "empty.mjs").string());
    double tree = timeOf(node + (dir / "m0.mjs").string());
    if (empty < 0 || tree < 0) {
      state.SkipWithError("node failed");
      break;
    }
    state.SetIterationTime(std::max(tree - empty, 0.0));
  }
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_HostCall_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostCall_Binder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyGet_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyGet_Binder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleTree_Loader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleTree_BareV8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleTree_Node)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
