/*
 * Replaces the console functions of a script context with ones that write to the engine log.
 * InstallConsole first saves the functions it replaces and the engine's JSON.stringify, then
 * installs one shared callback that tells its methods apart by an index into a table. On a call,
 * that callback turns the arguments into one line of text, logs it and, when a debugger session is
 * open, forwards the call to the inspector. Formatting depends on the saved stringify and falls
 * back to plain string conversion without it.
 */
#include "platform/engine/Log.h"
#include "platform/script/Binder.h"
#include "platform/script/EnvCore.h"
#include "platform/script/ScriptInspector.h"

// The script `console` of an environment: its calls write to the engine log and, with a debugger
// attached, reach the debugger's console too.
namespace Platform::detail {

namespace {

// A host object as the console shows it: its class and, when it has one, its name, as in
// `[Platform.GameObject "Entry"]`; a destroyed engine object says so.
std::string DescribeHostObject(v8::Isolate* isolate, v8::Local<v8::Object> obj, const WrapperRecord& record) {
  std::string text = "[" + record.cls->scriptName;
  // The alive check comes before the name is read, because the members of a destroyed engine
  // object throw.
  if (record.cls->anyAliveCheck && !RecordAlive(&record)) return text + " (destroyed)]";
  std::string name = GetStringProperty(isolate, obj, "name");
  if (!name.empty()) text += " \"" + name + "\"";
  return text + "]";
}

// JSON.stringify's replacer: host objects inside plain data show as their description.
void ReplaceHostObjects(const v8::FunctionCallbackInfo<v8::Value>& info) {
  // JSON.stringify calls a replacer with the key and then the value. BigInts need a branch of
  // their own, as stringify would otherwise throw on them and the whole argument would lose its
  // JSON form.
  v8::Local<v8::Value> value = info[1];
  if (WrapperRecord* r = RecordOf(value))
    info.GetReturnValue().Set(
        NewString(info.GetIsolate(), DescribeHostObject(info.GetIsolate(), value.As<v8::Object>(), *r)));
  else if (value->IsBigInt())
    info.GetReturnValue().Set(NewString(info.GetIsolate(), ToUtf8(info.GetIsolate(), value) + "n"));
  else
    info.GetReturnValue().Set(value);
}

// The order of the tests matters. Errors and functions are objects too, but JSON would show an
// error as {} and a function as undefined, so they are handled before the JSON step; host objects
// are described before it as well.
std::string FormatArg(v8::Isolate* isolate, v8::Local<v8::Context> context, v8::Local<v8::Value> v,
                      v8::Local<v8::Function> stringify) {
  if (v->IsString()) return ToUtf8(isolate, v);
  if (v->IsNativeError()) {
    std::string stack = GetStringProperty(isolate, v.As<v8::Object>(), "stack");
    return stack.empty() ? ToUtf8(isolate, v) : stack;
  }
  if (v->IsBigInt()) return ToUtf8(isolate, v) + "n";
  if (v->IsFunction()) {
    std::string name = ToUtf8(isolate, v.As<v8::Function>()->GetName());
    return "[Function: " + (name.empty() ? std::string("(anonymous)") : name) + "]";
  }
  if (v->IsSymbol()) return "Symbol(" + ToUtf8(isolate, v.As<v8::Symbol>()->Description(isolate)) + ")";
  if (WrapperRecord* r = RecordOf(v)) return DescribeHostObject(isolate, v.As<v8::Object>(), *r);
  if (v->IsObject() && !v->IsArrayBufferView() && !stringify.IsEmpty()) {
    // Stringify can throw, for example on cyclic data or from a toJSON method. The exception is
    // swallowed here so that logging does not fail the script, and the plain string conversion
    // below is used instead.
    v8::TryCatch ignore(isolate);
    v8::Local<v8::Function> replacer;
    v8::Local<v8::Value> json;
    if (v8::Function::New(context, &ReplaceHostObjects).ToLocal(&replacer)) {
      v8::Local<v8::Value> args[] = {v, replacer};
      if (stringify->Call(context, v8::Undefined(isolate), 2, args).ToLocal(&json) && json->IsString())
        return ToUtf8(isolate, json);
    }
  }
  return ToUtf8(isolate, v);
}

struct ConsoleMethod {
  const char* name;
  LogLevel level;
};
// The position in this table is the data bound to each installed function, so InstallConsole and
// ConsoleCall must use the same table.
constexpr ConsoleMethod kConsoleMethods[] = {
    {"log", LogLevel::Info},   {"info", LogLevel::Info},    {"debug", LogLevel::Info},  {"dir", LogLevel::Info},
    {"trace", LogLevel::Info}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"assert", LogLevel::Error}};

void ConsoleCall(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  EnvCore* env = EnvCore::From(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  const ConsoleMethod& method = kConsoleMethods[info.Data().As<v8::Int32>()->Value()];
  const bool isAssert = method.name == std::string_view("assert");
  // A condition that holds logs nothing. Without arguments the assertion counts as failed, as in
  // console.assert().
  if (isAssert && info.Length() > 0 && info[0]->BooleanValue(isolate)) return;
  std::string text = isAssert ? "Assertion failed" : "";
  for (int i = isAssert ? 1 : 0; i < info.Length(); ++i) {
    // The condition itself is skipped, so console.assert(false, "a", "b") gives "Assertion failed:
    // a b", while console.log("a", "b") gives "a b".
    if (!text.empty()) text += isAssert && i == 1 ? ": " : " ";
    text += FormatArg(isolate, context, info[i], env ? env->JsonStringify() : v8::Local<v8::Function>());
  }
  std::string stack;
  if (method.name == std::string_view("trace")) {
    // Takes at most the 16 innermost frames; the other methods pass an empty stack to the log.
    v8::Local<v8::StackTrace> trace = v8::StackTrace::CurrentStackTrace(isolate, 16);
    for (int i = 0; i < trace->GetFrameCount(); ++i) {
      v8::Local<v8::StackFrame> f = trace->GetFrame(isolate, i);
      stack += "    at " + ToUtf8(isolate, f->GetFunctionName()) + " (" + ToUtf8(isolate, f->GetScriptName()) + ":" +
               std::to_string(f->GetLineNumber()) + ":" + std::to_string(f->GetColumn()) + ")\n";
    }
    text = "Trace: " + text;
  }
  Log::Write(method.level, text, stack);
  // An attached debugger shows console calls through the engine's own console.
  if (env && env->Inspector() && env->Inspector()->HasSessions()) env->Inspector()->ForwardConsole(method.name, info);
}

}  // namespace

// Run this once per context, before scripts: a second run would save the functions installed here
// as if they were the built-in ones.
void EnvCore::InstallConsole() {
  v8::Local<v8::Context> context = Context();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Value> existing;
  v8::Local<v8::Object> console;
  if (global->Get(context, NewString(m_isolate, "console")).ToLocal(&existing) && existing->IsObject()) {
    console = existing.As<v8::Object>();
  } else {
    console = v8::Object::New(m_isolate);
    Discard(global->Set(context, NewString(m_isolate, "console"), console));
  }
  v8::Local<v8::Object> builtin = v8::Object::New(m_isolate);
  for (int i = 0; i < static_cast<int>(std::size(kConsoleMethods)); ++i) {
    v8::Local<v8::String> name = NewString(m_isolate, kConsoleMethods[i].name);
    v8::Local<v8::Value> original;
    // The original must be read before the Set below overwrites it. A method the console did not
    // have gets no entry in builtin.
    if (console->Get(context, name).ToLocal(&original) && original->IsFunction())
      Discard(builtin->Set(context, name, original));
    v8::Local<v8::Function> fn =
        v8::Function::New(context, &ConsoleCall, v8::Int32::New(m_isolate, i)).ToLocalChecked();
    fn->SetName(name);
    Discard(console->Set(context, name, fn));
  }
  m_builtinConsole.Reset(m_isolate, builtin);
  // The engine's own JSON.stringify, kept before any script can replace it.
  v8::Local<v8::Value> json, stringify;
  if (global->Get(context, NewString(m_isolate, "JSON")).ToLocal(&json) && json->IsObject() &&
      json.As<v8::Object>()->Get(context, NewString(m_isolate, "stringify")).ToLocal(&stringify) &&
      stringify->IsFunction())
    m_jsonStringify.Reset(m_isolate, stringify.As<v8::Function>());
}

// Gives an empty handle when no stringify was found; FormatArg checks for that before using it.
v8::Local<v8::Function> EnvCore::JsonStringify() const { return m_jsonStringify.Get(m_isolate); }

v8::Local<v8::Object> EnvCore::BuiltinConsole() const { return m_builtinConsole.Get(m_isolate); }

}  // namespace Platform::detail
