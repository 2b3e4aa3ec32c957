/*
 * Puts the timer functions on a context's global object and later runs what scripts scheduled
 * through them. The static callbacks find their environment through the isolate and file each
 * timer in one map under its id. RunDue sorts the due ids and looks each one up again before
 * calling it, because callbacks may add or clear timers meanwhile. Microtasks bypass the map and
 * go straight to V8's queue.
 */
#include "platform/script/ScriptTimers.h"

#include <algorithm>
#include <cmath>

#include "platform/script/EnvCore.h"

namespace Platform::detail {

void TimerQueue::Install(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  auto add = [&](const char* name, v8::FunctionCallback cb, int data) {
    v8::Local<v8::Function> fn = v8::Function::New(context, cb, v8::Int32::New(isolate, data)).ToLocalChecked();
    fn->SetName(NewString(isolate, name));
    Discard(global->Set(context, NewString(isolate, name), fn));
  };
  // The number reaches the callback as its data: SetTimer repeats on 1, while ClearTimer ignores
  // it, so either clear function cancels either kind of timer.
  add("setTimeout", &SetTimer, 0);
  add("setInterval", &SetTimer, 1);
  add("clearTimeout", &ClearTimer, 0);
  add("clearInterval", &ClearTimer, 1);
  add("queueMicrotask", &QueueMicrotask, 0);
}

void TimerQueue::SetTimer(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  EnvCore* env = EnvCore::From(isolate);
  const bool repeat = info.Data().As<v8::Int32>()->Value() == 1;
  if (!info[0]->IsFunction()) {
    isolate->ThrowException(
        v8::Exception::TypeError(NewString(isolate, repeat ? "setInterval: the callback must be a function"
                                                           : "setTimeout: the callback must be a function")));
    return;
  }
  // A missing, non-finite, zero or negative delay counts as 0: -5 and "abc" give 0, while "20"
  // converts to 20.
  double delay = 0;
  if (info.Length() > 1) {
    double d = info[1]->NumberValue(isolate->GetCurrentContext()).FromMaybe(0);
    if (std::isfinite(d) && d > 0) delay = d;
  }
  TimerQueue& self = env->Timers();
  Timer timer;
  timer.due = env->NowMs() + delay;
  timer.interval = delay;
  timer.repeat = repeat;
  timer.order = ++self.m_order;
  timer.fn.Reset(isolate, info[0].As<v8::Function>());
  for (int i = 2; i < info.Length(); ++i) timer.args.emplace_back(isolate, info[i]);
  // Ids run from 1 to INT32_MAX and then start again at 1, so a script never receives 0.
  int32_t id = self.m_lastId = self.m_lastId == INT32_MAX ? 1 : self.m_lastId + 1;
  self.m_timers[id] = std::move(timer);
  info.GetReturnValue().Set(id);
}

void TimerQueue::ClearTimer(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!info[0]->IsNumber()) return;
  int32_t id = info[0]->Int32Value(isolate->GetCurrentContext()).FromMaybe(0);
  EnvCore::From(isolate)->Timers().m_timers.erase(id);
}

void TimerQueue::QueueMicrotask(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!info[0]->IsFunction()) {
    isolate->ThrowException(
        v8::Exception::TypeError(NewString(isolate, "queueMicrotask: the callback must be a function")));
    return;
  }
  isolate->EnqueueMicrotask(info[0].As<v8::Function>());
}

void TimerQueue::RunDue(double nowMs) {
  // Pairs compare left to right, so (due 5, order 3), (5, 1) and (2, 9) fire as (2, 9), (5, 1),
  // (5, 3).
  std::vector<std::pair<std::pair<double, uint64_t>, int32_t>> due;
  for (auto& [id, t] : m_timers)
    if (t.due <= nowMs) due.push_back({{t.due, t.order}, id});
  std::sort(due.begin(), due.end());
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  for (auto& entry : due) {
    auto it = m_timers.find(entry.second);
    if (it == m_timers.end() || !m_env.Alive()) continue;  // cleared by an earlier callback
    v8::HandleScope handles(isolate);
    // Function and arguments move into local handles first, since the entry may be erased below or
    // by the callback itself.
    v8::Local<v8::Function> fn = it->second.fn.Get(isolate);
    std::vector<v8::Local<v8::Value>> args;
    for (auto& a : it->second.args) args.push_back(a.Get(isolate));
    if (it->second.repeat) {
      // With due 100 and interval 30, a call at 110 sets 130; a call at 200 sets 230, dropping the
      // missed firings. Rescheduling before the call lets a callback clear its own interval.
      double next = it->second.due + std::max(it->second.interval, 1.0);
      it->second.due = next > nowMs ? next : nowMs + std::max(it->second.interval, 1.0);
      it->second.order = ++m_order;
    } else {
      m_timers.erase(it);
    }
    // Caught per timer, so one that throws is logged and the rest still fire.
    v8::TryCatch tryCatch(isolate);
    v8::Local<v8::Value> ignored;
    if (!fn->Call(context, v8::Undefined(isolate), static_cast<int>(args.size()), args.data()).ToLocal(&ignored) &&
        tryCatch.HasCaught())
      m_env.LogUncaught(tryCatch.Exception(), tryCatch.Message(), "timer callback");
    m_env.RunMicrotasks();
  }
}

}  // namespace Platform::detail
