#pragma once
// setTimeout, setInterval, clearTimeout, clearInterval and queueMicrotask of one environment. Timers
// fire from ScriptEnv::Tick against the environment's clock. Internal; main thread only.
#include <v8.h>

#include <cstdint>
#include <map>
#include <vector>

namespace Platform::detail {

class EnvCore;

class TimerQueue {
 public:
  explicit TimerQueue(EnvCore& env) : m_env(env) {}
  void Install(v8::Local<v8::Context> context);
  // Fires, in order of due time (then of creation), every timer due at `nowMs` when the call starts;
  // timers made meanwhile wait for a later call.
  void RunDue(double nowMs);
  void Clear() { m_timers.clear(); }
  size_t Count() const { return m_timers.size(); }

 private:
  struct Timer {
    double due = 0;
    double interval = 0;
    bool repeat = false;
    uint64_t order = 0;
    v8::Global<v8::Function> fn;
    std::vector<v8::Global<v8::Value>> args;
  };
  static void SetTimer(const v8::FunctionCallbackInfo<v8::Value>& info);
  static void ClearTimer(const v8::FunctionCallbackInfo<v8::Value>& info);
  static void QueueMicrotask(const v8::FunctionCallbackInfo<v8::Value>& info);

  EnvCore& m_env;
  std::map<int32_t, Timer> m_timers;
  int32_t m_lastId = 0;
  uint64_t m_order = 0;
};

}  // namespace Platform::detail
