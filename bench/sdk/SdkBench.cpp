// The SDK bridge against hand-written JNI doing the same work, measured in the same run:
//   1. a script's static Java call with an int and a text, through AndriodBriddgeExtends.CallStaticInt,
//      against a hand-written V8 callback calling the same method by cached JNI ids (goal: <= 1.5x);
//   2. SDK events per second from 4 Java threads to the main thread: a Java listener proxy appending to
//      the SDK event queue while the main thread dequeues, against the same threads calling a bare
//      native method that appends to a mutex-guarded deque.
// Each figure is the best of several rounds; the ratio is printed beside its anchor.
#include <jni.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/java/JavaClass.h"
#include "platform/java/JavaProxy.h"
#include "platform/java/JavaVm.h"
#include "platform/script/PlatformBindings.h"
#include "platform/script/ScriptConvert.h"
#include "platform/script/ScriptEnv.h"
#include "sdk/SDKBridge.h"
#include "sdk/bindings.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace Platform;

constexpr int kCalls = 200'000;
constexpr int kRounds = 7;
constexpr int kThreads = 4;
constexpr int kEventsEach = 50'000;

class NoModules : public ModuleLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw std::runtime_error(path); }
};

double BestOf(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRounds; ++i) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// --- 1. script -> Java static call ------------------------------------------------------------------

JNIEnv* g_env = nullptr;
jclass g_target = nullptr;
jmethodID g_work = nullptr;

// The hand-written path: arguments read from V8 by hand, the text handed over as UTF-16, cached ids.
void RawWork(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const int32_t x = info[0]->Int32Value(isolate->GetCurrentContext()).FromJust();
  v8::String::Value text(isolate, info[1]);
  jstring s = g_env->NewString(reinterpret_cast<const jchar*>(*text), text.length());
  const jint r = g_env->CallStaticIntMethod(g_target, g_work, x, s);
  g_env->DeleteLocalRef(s);
  info.GetReturnValue().Set(r);
}

void StaticCalls() {
  ScriptEnvOptions options;
  options.globalBindings = false;
  options.bindings = {&RegisterPlatformBindings, &RegisterSdkBindings};
  auto env = std::make_shared<ScriptEnv>(std::make_shared<NoModules>(), options);
  g_env = Java::JavaVm::Env();
  g_target = static_cast<jclass>(g_env->NewGlobalRef(Java::JavaClass::ForName("gamehost.bench.Target")->Get()));
  g_work = g_env->GetStaticMethodID(g_target, "work", "(ILjava/lang/String;)I");
  {
    ScriptScope scope(*env);
    v8::Local<v8::Context> context = scope.Context();
    detail::Discard(context->Global()->Set(context, detail::NewString(env->Isolate(), "rawWork"),
                                           v8::Function::New(context, &RawWork).ToLocalChecked()));
  }
  env->Eval(R"JS(
    const E = host.QXGame.Union.AndriodBriddgeExtends;
    const target = new host.Platform.JavaObject("gamehost.bench.Target", []);
    globalThis.bridge = (n) => { let s = 0; for (let i = 0; i < n; ++i) s += E.CallStaticInt(target, "work", [i, "text"]); return s; };
    globalThis.raw = (n) => { let s = 0; for (let i = 0; i < n; ++i) s += rawWork(i, "text"); return s; };
  )JS");
  env->RegisterShape<double(int32_t)>();
  auto bridge = env->Eval<std::function<double(int32_t)>>("bridge");
  auto raw = env->Eval<std::function<double(int32_t)>>("raw");
  const double expected = static_cast<double>(kCalls) * (kCalls - 1) / 2 + 4.0 * kCalls;
  bridge(10000);  // warm up both compilers
  raw(10000);
  bool right = true;
  const double tBridge = BestOf([&] { right &= bridge(kCalls) == expected; });
  const double tRaw = BestOf([&] { right &= raw(kCalls) == expected; });
  std::printf("script -> Java static call (int, text): bridge %.0f ns/call, hand-written JNI %.0f ns/call, "
              "ratio %.2f (goal <= 1.5)%s\n",
              tBridge / kCalls * 1e9, tRaw / kCalls * 1e9, tBridge / tRaw, right ? "" : "  WRONG RESULT");
  env->Dispose();
}

// --- 2. events from Java threads ----------------------------------------------------------------------

class Sink : public Java::JavaProxy {
 public:
  Sink() : JavaProxy("gamehost.bench.Target$Sink") {
    On("onEvent", [](int32_t code, Java::JavaText text) {
      QXGame::Union::SDKBridge::DispatchEvent("bench", {code, text ? ScriptValue(*text) : ScriptValue(nullptr)});
    });
  }
};

std::mutex g_anchorMutex;
std::deque<std::pair<int32_t, std::string>> g_anchorQueue;

void JNICALL SinkNative(JNIEnv* env, jclass, jint code, jstring text) {
  const jsize n = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
  std::string utf8(units.begin(), units.end());  // ASCII payload
  std::lock_guard<std::mutex> lock(g_anchorMutex);
  g_anchorQueue.emplace_back(code, std::move(utf8));
}

// Producers run on a thread of their own; this thread takes `total` events out.
double Drain(const std::function<void()>& produce, const std::function<bool()>& takeOne, int total) {
  return BestOf([&] {
    std::thread producer(produce);
    int taken = 0;
    while (taken < total) {
      if (takeOne())
        ++taken;
      else
        std::this_thread::yield();
    }
    producer.join();
  });
}

void Events() {
  JNIEnv* env = Java::JavaVm::Env();
  JNINativeMethod native{const_cast<char*>("sinkNative"), const_cast<char*>("(ILjava/lang/String;)V"),
                         reinterpret_cast<void*>(&SinkNative)};
  env->RegisterNatives(Java::JavaClass::ForName("gamehost.bench.Target")->Get(), &native, 1);
  auto target = Java::JavaClass::ForName("gamehost.bench.Target");
  auto sink = std::make_shared<Sink>();
  const int total = kThreads * kEventsEach;
  Log::SetOutput([](LogLevel, std::string_view) {});
  const double tBridge = Drain([&] { target->CallStatic("produce", {sink, kThreads, kEventsEach}); },
                               [] { return QXGame::Union::SDKBridge::DequeueEvent() != nullptr; }, total);
  const double tAnchor = Drain([&] { target->CallStatic("produceNative", {kThreads, kEventsEach}); },
                               [] {
                                 std::lock_guard<std::mutex> lock(g_anchorMutex);
                                 if (g_anchorQueue.empty()) return false;
                                 g_anchorQueue.pop_front();
                                 return true;
                               },
                               total);
  Log::ResetOutput();
  std::printf("SDK events from %d Java threads to the main thread: bridge %.0f events/s, hand-written JNI and a "
              "mutex queue %.0f events/s, ratio %.2f\n",
              kThreads, total / tBridge, total / tAnchor, tAnchor / tBridge);
}

}  // namespace

// `bench_sdk [static|events]` runs one of the two (both by default).
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  Java::JavaVm::Configure({.classPath = {GH_BENCH_JAR}});
  std::string error;
  if (!Java::JavaVm::Start(&error)) {
    std::printf("skipped: the Java VM did not start (%s)\n", error.c_str());
    return 0;
  }
  if (only.empty() || only == "static") StaticCalls();
  if (only.empty() || only == "events") Events();
  return 0;
}
