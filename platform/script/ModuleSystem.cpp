/*
 * Finds, compiles, links and runs the modules of one script environment. Resolve turns a specifier
 * into a module path; Load compiles an ES module, or wraps the result of Require in a synthetic
 * one, and Evaluate links and runs it. Records are owned by m_es and found again from a V8 module
 * through m_byHash, which is how the static callbacks get from V8's arguments to a path. CommonJS
 * results live in a script object that scripts see as require.cache. Install comes first, because
 * it creates that object and the keys Require uses.
 */
#include "platform/script/ModuleSystem.h"

#include <array>

#include "platform/script/EnvCore.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ModulePath.h"
#include "platform/script/ScriptInspector.h"

namespace Platform::detail {

namespace {

// The UTF-8 byte-order mark. ReadText removes it, since JSON parsing fails on text that begins
// with it.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Suffixes tried, in this order, after the path as written, for a specifier without a module extension.
constexpr std::array<std::string_view, 6> kTried = {".js", ".mjs", ".cjs", ".json", "/index.js", "/index.mjs"};

// Other extensions count as none: for "a/data.v2" FindModule goes on to try "a/data.v2.js".
bool HasModuleExtension(std::string_view path) {
  std::string_view ext = ModulePath::Extension(path);
  return ext == ".mjs" || ext == ".js" || ext == ".cjs" || ext == ".json";
}

// The extension alone decides: .mjs is an ES module, and any other path goes through Require,
// whatever its text contains.
bool IsEsPath(std::string_view path) { return ModulePath::Extension(path) == ".mjs"; }
bool IsJsonPath(std::string_view path) { return ModulePath::Extension(path) == ".json"; }

v8::Local<v8::String> Str(v8::Isolate* isolate, std::string_view s) { return NewString(isolate, s); }

// Fulfilment handler for DynamicImport: it ignores the value of the evaluation promise and returns
// the namespace stored as the function's data.
void ReturnNamespace(const v8::FunctionCallbackInfo<v8::Value>& info) { info.GetReturnValue().Set(info.Data()); }

}  // namespace

ModuleSystem::ModuleSystem(EnvCore& env) : m_env(env), m_codeCache(env.CodeCacheDir()) {}
ModuleSystem::~ModuleSystem() { Dispose(); }

void ModuleSystem::Install(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = m_env.Isolate();
  isolate->SetHostImportModuleDynamicallyCallback(&DynamicImport);
  isolate->SetHostInitializeImportMetaObjectCallback(&ImportMeta);
  m_cjsCache.Reset(isolate, v8::Object::New(isolate));
  m_exportsKey.Reset(isolate, Str(isolate, "exports"));
  m_loadedKey.Reset(isolate, Str(isolate, "loaded"));
  // The global require has "" as its referrer, so "./x.js" resolves from the root there.
  // MakeRequire hands out m_cjsCache, which therefore has to exist by now.
  Discard(context->Global()->Set(context, Str(isolate, "require"), MakeRequire("")));
}

// Called after compiling and right before module code runs, by Evaluate and LoadCommonJs. Does
// nothing without an inspector.
void ModuleSystem::BeforeModuleCode() {
  if (ScriptInspector* inspector = m_env.Inspector()) inspector->BeforeModuleRun();
}

// The V8 handles kept here must be released while the isolate still exists. m_byHash points into
// the records m_es owns, so the two are emptied together. A second run, from the destructor, finds
// everything empty and changes nothing. New code cache data is not saved here, so SaveCodeCache
// has to come before.
void ModuleSystem::Dispose() {
  m_cjsToCache.clear();
  m_es.clear();
  m_cjsLoaded.clear();
  m_byHash.clear();
  m_pathOfDebug.clear();
  m_cjsCache.Reset();
  m_requireFactory.Reset();
  m_exportsKey.Reset();
  m_loadedKey.Reset();
}

// Forgets the loaded modules, so that the next import or require reads them again. Saving comes
// first because SaveCodeCache takes its data from the containers cleared below.
void ModuleSystem::ClearCache() {
  SaveCodeCache();
  m_cjsToCache.clear();
  m_es.clear();
  m_cjsLoaded.clear();
  m_byHash.clear();
  m_pathOfDebug.clear();
  // There is no cache object before Install or after Dispose.
  if (m_cjsCache.IsEmpty()) return;
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  v8::Local<v8::Object> cache = m_cjsCache.Get(isolate);
  v8::Local<v8::Array> keys;
  if (!cache->GetOwnPropertyNames(context).ToLocal(&keys)) return;
  // The entries are deleted one by one and the object is kept, because the require factory and the
  // require functions already handed out hold this very object as require.cache.
  for (uint32_t i = 0; i < keys->Length(); ++i) {
    v8::Local<v8::Value> key;
    if (keys->Get(context, i).ToLocal(&key)) Discard(cache->Delete(context, key));
  }
}

// V8 names a script by its debug path; this maps it back to the module path. An unknown name gives
// "", which resolves from the root.
std::string ModuleSystem::PathOfResource(v8::Local<v8::Value> resourceName) const {
  if (resourceName.IsEmpty() || !resourceName->IsString()) return {};
  auto it = m_pathOfDebug.find(ToUtf8(m_env.Isolate(), resourceName));
  return it == m_pathOfDebug.end() ? std::string() : it->second;
}

// Gives "" when nothing matches. "lib/x" is tried as written, then as "lib/x.js" and so on to
// "lib/x/index.mjs", and the first hit wins; "lib/x.js" is tried only as written.
std::string ModuleSystem::FindModule(const std::string& path) {
  // Modules already loaded are not probed again; a path with a module extension names that file alone.
  auto known = [this](const std::string& p) { return m_es.count(p) != 0 || m_cjsLoaded.count(p) != 0; };
  ModuleLoader& loader = m_env.Loader();
  if (known(path) || loader.FileExists(path)) return path;
  if (HasModuleExtension(path)) return {};
  for (std::string_view ext : kTried) {
    std::string candidate = path + std::string(ext);
    if (known(candidate) || loader.FileExists(candidate)) return candidate;
  }
  return {};
}

// A specifier that names no module path, such as "../../up.js" from "a/b.js", ends in the same
// error as a missing file, and no loader is asked about it.
std::string ModuleSystem::Resolve(const std::string& specifier, const std::string& referrer) {
  std::optional<std::string> path = ModulePath::Resolve(specifier, referrer);
  std::string found = path ? FindModule(*path) : std::string();
  if (found.empty()) {
    throw ScriptError("Cannot find module '" + specifier + "'" +
                      (referrer.empty() ? std::string() : " imported from '" + referrer + "'"));
  }
  return found;
}

std::string ModuleSystem::ReadText(const std::string& path, std::string& debugPath) {
  std::string text;
  try {
    text = m_env.Loader().ReadFile(path, debugPath);
  } catch (const ScriptError&) {
    // Keeps the loader's script error as it is; other exceptions are wrapped below to name the
    // module.
    throw;
  } catch (const std::exception& e) {
    throw ScriptError("Cannot read module '" + path + "': " + e.what());
  }
  // A loader that sets no debug path gets the module path, so stack traces and PathOfResource have
  // a name to work with.
  if (debugPath.empty()) debugPath = path;
  if (text.compare(0, kBom.size(), kBom) == 0) text.erase(0, kBom.size());
  return text;
}

// Identity hashes are not unique, so the records sharing one are compared by the module itself.
// Null when none matches.
ModuleSystem::Record* ModuleSystem::RecordOf(v8::Local<v8::Module> module) const {
  auto range = m_byHash.equal_range(module->GetIdentityHash());
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->module == module) return it->second;
  return nullptr;
}

// Returns the one record of a path and makes it on first use. The record enters the maps only once
// a module exists, so a failed load leaves no record and can be tried again. An ES module is
// compiled but not yet linked or run; a CommonJS module has already run when its record is made.
ModuleSystem::Record* ModuleSystem::Load(const std::string& path) {
  if (auto it = m_es.find(path); it != m_es.end()) return it->second.get();
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  auto record = std::make_unique<Record>();
  record->path = path;
  v8::Local<v8::Module> module;
  if (IsEsPath(path)) {
    std::string text = ReadText(path, record->debugPath);
    // The last argument marks the source as an ES module, which CompileModule insists on.
    v8::ScriptOrigin origin(isolate, Str(isolate, record->debugPath), 0, 0, false, -1, v8::Local<v8::Value>(), false,
                            false, true);
    const std::vector<uint8_t>* cached = nullptr;
    if (m_codeCache.Enabled()) {
      // The key is made from the kind and the text, not the path, so an edited module does not
      // find the entry of its old text.
      record->cacheKey = CodeCache::KeyOf(CodeCache::Kind::EsModule, text);
      cached = m_codeCache.Find(record->cacheKey);
    }
    // The source owns the CachedData object but not the bytes, which stay in m_codeCache; the
    // entry must not be dropped before the compile is done.
    v8::ScriptCompiler::Source source(
        Str(isolate, text), origin,
        cached ? new v8::ScriptCompiler::CachedData(cached->data(), static_cast<int>(cached->size())) : nullptr);
    v8::TryCatch tryCatch(isolate);
    if (!v8::ScriptCompiler::CompileModule(
             isolate, &source, cached ? v8::ScriptCompiler::kConsumeCodeCache : v8::ScriptCompiler::kNoCompileOptions)
             .ToLocal(&module))
      throw m_env.CompileError(tryCatch, record->debugPath);
    // V8 rejects data it cannot use, for example from other engine flags, and compiles the text
    // instead. The entry is then dropped, and makeCache asks SaveCodeCache for a new one.
    if (cached && source.GetCachedData()->rejected) m_codeCache.Drop(record->cacheKey);
    if (cached && !source.GetCachedData()->rejected) ++m_codeCache.GetStats().hits;
    record->makeCache = m_codeCache.Enabled() && (!cached || source.GetCachedData()->rejected);
    if (record->makeCache) ++m_codeCache.GetStats().compiled;
  } else {
    // CommonJS and JSON modules imported from ES modules: the value of `require` as the default
    // export, and its own enumerable keys as named exports.
    v8::Local<v8::Value> exports = Require(path);
    record->debugPath = path;
    std::vector<v8::Local<v8::String>> names{Str(isolate, "default")};
    record->exportNames.push_back("default");
    // Arrays and primitive values get the default export alone.
    if (exports->IsObject() && !exports->IsArray()) {
      v8::Local<v8::Array> keys;
      if (exports.As<v8::Object>()->GetOwnPropertyNames(context).ToLocal(&keys)) {
        for (uint32_t i = 0; i < keys->Length(); ++i) {
          v8::Local<v8::Value> key;
          if (!keys->Get(context, i).ToLocal(&key) || !key->IsString()) continue;
          std::string name = ToUtf8(isolate, key);
          // The whole exports value already has this name, and an export may be declared only
          // once.
          if (name == "default") continue;
          names.push_back(key.As<v8::String>());
          record->exportNames.push_back(name);
        }
      }
    }
    // The names are fixed now; SyntheticSteps reads the values later, when the module is
    // evaluated.
    record->exports.Reset(isolate, exports);
    module = v8::Module::CreateSyntheticModule(isolate, Str(isolate, path), names, &SyntheticSteps);
  }
  record->module.Reset(isolate, module);
  Record* raw = record.get();
  m_byHash.emplace(module->GetIdentityHash(), raw);
  // LoadCommonJs enters its own paths, and JSON holds no code that could import.
  if (IsEsPath(path)) m_pathOfDebug[raw->debugPath] = path;
  m_es.emplace(path, std::move(record));
  return raw;
}

// V8 calls this to evaluate a synthetic module: it fills each declared export from the exports
// value kept in the record. An empty result tells V8 that an exception is pending; success is an
// already resolved promise, the form V8 expects.
v8::MaybeLocal<v8::Value> ModuleSystem::SyntheticSteps(v8::Local<v8::Context> context, v8::Local<v8::Module> module) {
  v8::Isolate* isolate = context->GetIsolate();
  ModuleSystem& self = EnvCore::From(isolate)->Modules();
  Record* record = self.RecordOf(module);
  if (!record) {
    isolate->ThrowException(v8::Exception::Error(Str(isolate, "module record lost")));
    return {};
  }
  v8::Local<v8::Value> exports = record->exports.Get(isolate);
  for (const std::string& name : record->exportNames) {
    v8::Local<v8::Value> value = exports;
    // Reading a property can run a getter, and if that throws, the evaluation ends with its
    // exception.
    if (name != "default" && !exports.As<v8::Object>()->Get(context, Str(isolate, name)).ToLocal(&value)) return {};
    if (module->SetSyntheticModuleExport(isolate, Str(isolate, name), value).IsNothing()) return {};
  }
  v8::Local<v8::Promise::Resolver> resolver;
  if (!v8::Promise::Resolver::New(context).ToLocal(&resolver)) return {};
  Discard(resolver->Resolve(context, v8::Undefined(isolate)));
  return resolver->GetPromise();
}

// V8 calls this for the imports of a module while Evaluate instantiates it. Load only compiles an
// ES dependency, and V8 then asks for that module's own imports. No C++ exception may pass through
// V8, so it is raised as a script exception with an empty result.
v8::MaybeLocal<v8::Module> ModuleSystem::ResolveCallback(v8::Local<v8::Context> context,
                                                         v8::Local<v8::String> specifier, v8::Local<v8::FixedArray>,
                                                         v8::Local<v8::Module> referrer) {
  v8::Isolate* isolate = context->GetIsolate();
  ModuleSystem& self = EnvCore::From(isolate)->Modules();
  try {
    Record* from = self.RecordOf(referrer);
    std::string path = self.Resolve(ToUtf8(isolate, specifier), from ? from->path : std::string());
    return self.Load(path)->module.Get(isolate);
  } catch (...) {
    EnvCore::From(isolate)->ThrowToScript(std::current_exception());
    return {};
  }
}

// Links the module if needed, runs it and returns the promise of its completion. Errors in linking
// are thrown, while an error in the module's own code can also arrive as a rejected promise, so
// callers handle both.
v8::Local<v8::Promise> ModuleSystem::Evaluate(Record* record) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  v8::Local<v8::Module> module = record->module.Get(isolate);
  v8::TryCatch tryCatch(isolate);
  // A module already linked, as a dependency or by an earlier import, skips this step.
  if (module->GetStatus() == v8::Module::kUninstantiated &&
      module->InstantiateModule(context, &ResolveCallback).IsNothing())
    m_env.ThrowError(tryCatch);
  v8::Local<v8::Value> result;
  BeforeModuleCode();
  if (!module->Evaluate(context).ToLocal(&result)) m_env.ThrowError(tryCatch);
  // A result that is no promise is wrapped in a resolved one, so callers have a single form to
  // deal with.
  if (result->IsPromise()) return result.As<v8::Promise>();
  v8::Local<v8::Promise::Resolver> resolver = v8::Promise::Resolver::New(context).ToLocalChecked();
  Discard(resolver->Resolve(context, result));
  return resolver->GetPromise();
}

// The host's way in. Gives the namespace of an ES module, or the exports of a CommonJS or JSON
// one, and throws when loading or running fails.
v8::Local<v8::Value> ModuleSystem::Execute(const std::string& path) {
  v8::Isolate* isolate = m_env.Isolate();
  std::string found = Resolve(path, "");
  if (!IsEsPath(found)) return Require(found);
  Record* record = Load(found);
  v8::Local<v8::Promise> done = Evaluate(record);
  // Run by the host (not from inside a script): let a top-level await on settled work finish.
  if (m_env.CallDepth() <= 1) m_env.RunMicrotasks(false);
  if (done->State() == v8::Promise::kRejected) {
    // RunMicrotasks(false) held back the report of unhandled rejections, so this one can be taken
    // off the list before it is thrown; otherwise it would be logged as well.
    m_env.ForgetRejection(done);
    throw m_env.MakeError(done->Result());
  }
  // A module still waiting at a top-level await gets here too, so its namespace can be returned
  // before the module has finished.
  return record->module.Get(isolate)->GetModuleNamespace();
}

// Serves import() in scripts. Failures to resolve, load or link become a rejected promise, so the
// importing script can catch them with await or catch().
v8::MaybeLocal<v8::Promise> ModuleSystem::DynamicImport(v8::Local<v8::Context> context, v8::Local<v8::Data>,
                                                        v8::Local<v8::Value> resourceName,
                                                        v8::Local<v8::String> specifier, v8::Local<v8::FixedArray>) {
  v8::Isolate* isolate = context->GetIsolate();
  EnvCore* env = EnvCore::From(isolate);
  ModuleSystem& self = env->Modules();
  v8::Local<v8::Promise::Resolver> resolver;
  if (!v8::Promise::Resolver::New(context).ToLocal(&resolver)) return {};
  try {
    // V8 passes the importer's resource name, which is its debug path, so it is mapped back before
    // "./x" can resolve against the right folder.
    std::string path = self.Resolve(ToUtf8(isolate, specifier), self.PathOfResource(resourceName));
    Record* record = self.Load(path);
    v8::Local<v8::Promise> done = self.Evaluate(record);
    v8::Local<v8::Value> ns = record->module.Get(isolate)->GetModuleNamespace();
    v8::Local<v8::Function> giveNamespace;
    if (!v8::Function::New(context, &ReturnNamespace, ns).ToLocal(&giveNamespace)) return {};
    v8::Local<v8::Promise> chained;
    // Gives a promise of the namespace once the module has finished. There is no rejection
    // handler, so a failure of the module passes through to the importer.
    if (!done->Then(context, giveNamespace).ToLocal(&chained)) return {};
    return chained;
  } catch (const ScriptError& e) {
    v8::Local<v8::Value> error;
    // The script's original exception is passed on only if it belongs to this environment, since a
    // value of another isolate cannot be used here; otherwise a new Error carries the message.
    if (e.ExceptionValue() && e.ExceptionValue()->Env() == env)
      error = e.ExceptionValue()->Get(isolate);
    else
      error = v8::Exception::Error(Str(isolate, e.Message()));
    Discard(resolver->Reject(context, error));
  } catch (const std::exception& e) {
    Discard(resolver->Reject(context, v8::Exception::Error(Str(isolate, e.what()))));
  }
  return resolver->GetPromise();
}

// Fills import.meta for V8. Its url is the bare module path, such as "a/b.mjs", without a scheme.
void ModuleSystem::ImportMeta(v8::Local<v8::Context> context, v8::Local<v8::Module> module,
                              v8::Local<v8::Object> meta) {
  v8::Isolate* isolate = context->GetIsolate();
  Record* record = EnvCore::From(isolate)->Modules().RecordOf(module);
  if (!record) return;
  Discard(meta->CreateDataProperty(context, Str(isolate, "url"), Str(isolate, record->path)));
  Discard(meta->CreateDataProperty(context, Str(isolate, "debugPath"), Str(isolate, record->debugPath)));
}

// --- CommonJS --------------------------------------------------------------------------------------

// Each module's `require` is a script closure over the module's path and two host functions made once
// per environment: no new host functions per module.
constexpr std::string_view kRequireFactory = R"JS(
  (hostRequire, hostResolve, cache) => (referrer) => {
    const require = function require(id) { return hostRequire(id, referrer); };
    require.resolve = function resolve(id) { return hostResolve(id, referrer); };
    require.cache = cache;
    return require;
  })JS";

// Makes the require function of one module. The factory is compiled on the first call and kept;
// later calls just run it with another referrer.
v8::Local<v8::Function> ModuleSystem::MakeRequire(const std::string& referrer) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  if (m_requireFactory.IsEmpty()) {
    v8::TryCatch tryCatch(isolate);
    v8::Local<v8::Script> script;
    v8::Local<v8::Value> outer, factory;
    // The order must match the parameters of the factory script: hostRequire, hostResolve, cache.
    v8::Local<v8::Value> hosts[] = {v8::Function::New(context, &RequireCallback).ToLocalChecked(),
                                    v8::Function::New(context, &RequireResolveCallback).ToLocalChecked(),
                                    m_cjsCache.Get(isolate)};
    v8::ScriptOrigin origin(isolate, Str(isolate, "gamehost:require"));
    // Running the script gives the outer function, and calling that with the host functions gives
    // the factory. The chain stops at the first step that fails, and its exception is the one
    // thrown.
    if (!v8::Script::Compile(context, Str(isolate, kRequireFactory), &origin).ToLocal(&script) ||
        !script->Run(context).ToLocal(&outer) ||
        !outer.As<v8::Function>()->Call(context, v8::Undefined(isolate), 3, hosts).ToLocal(&factory))
      m_env.ThrowError(tryCatch);
    m_requireFactory.Reset(isolate, factory.As<v8::Function>());
  }
  v8::TryCatch tryCatch(isolate);
  v8::Local<v8::Value> from = Str(isolate, referrer), require;
  if (!m_requireFactory.Get(isolate)->Call(context, v8::Undefined(isolate), 1, &from).ToLocal(&require))
    m_env.ThrowError(tryCatch);
  return require.As<v8::Function>();
}

void ModuleSystem::RequireCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  EnvCore* env = EnvCore::From(isolate);
  try {
    // Without this check require(5) would be turned into text and look for a module named "5". The
    // second argument is the referrer the closure supplies.
    if (!info[0]->IsString()) throw ScriptTypeError("require: the module name must be a string");
    ModuleSystem& self = env->Modules();
    std::string path = self.Resolve(ToUtf8(isolate, info[0]), ToUtf8(isolate, info[1]));
    info.GetReturnValue().Set(self.Require(path));
  } catch (...) {
    env->ThrowToScript(std::current_exception());
  }
}

// Backs require.resolve: returns the path the module is found under without loading it.
void ModuleSystem::RequireResolveCallback(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  EnvCore* env = EnvCore::From(isolate);
  try {
    std::string path = env->Modules().Resolve(ToUtf8(isolate, info[0]), ToUtf8(isolate, info[1]));
    info.GetReturnValue().Set(Str(isolate, path));
  } catch (...) {
    env->ThrowToScript(std::current_exception());
  }
}

// Returns the exports of a CommonJS or JSON module and runs it at most once while its cache entry
// stays. The path must already be resolved, as it is used as the cache key unchanged.
v8::Local<v8::Value> ModuleSystem::Require(const std::string& path) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  v8::Local<v8::Object> cache = m_cjsCache.Get(isolate);
  v8::Local<v8::String> key = Str(isolate, path);
  v8::Local<v8::Value> cached;
  // Scripts can change this cache: after one deletes an entry, the next require runs the module
  // again.
  if (cache->Get(context, key).ToLocal(&cached) && cached->IsObject()) {
    v8::Local<v8::Value> exports;
    if (cached.As<v8::Object>()->Get(context, m_exportsKey.Get(isolate)).ToLocal(&exports)) return exports;
  }
  if (IsEsPath(path))
    throw ScriptError("require() of ES module '" + path + "' is not supported: use import or import()");
  // The module is cached before it runs, so that cycles see its partial exports (as in Node).
  v8::Local<v8::Object> module = v8::Object::New(isolate);
  Discard(module->Set(context, Str(isolate, "id"), key));
  Discard(module->Set(context, Str(isolate, "filename"), key));
  Discard(module->Set(context, m_exportsKey.Get(isolate), v8::Object::New(isolate)));
  Discard(module->Set(context, m_loadedKey.Get(isolate), v8::False(isolate)));
  Discard(cache->Set(context, key, module));
  try {
    v8::Local<v8::Value> exports = LoadCommonJs(path, module);
    Discard(module->Set(context, m_loadedKey.Get(isolate), v8::True(isolate)));
    // Lets FindModule accept the path from now on without asking the loader.
    m_cjsLoaded.insert(path);
    return exports;
  } catch (...) {
    // A module that failed must not stay cached with partial exports; the next require starts
    // afresh.
    Discard(cache->Delete(context, key));
    throw;
  }
}

// Reads, compiles and runs one module for Require, which has already cached the `module` object
// passed in.
v8::Local<v8::Value> ModuleSystem::LoadCommonJs(const std::string& path, v8::Local<v8::Object> module) {
  v8::Isolate* isolate = m_env.Isolate();
  v8::Local<v8::Context> context = m_env.Context();
  std::string debugPath;
  std::string text = ReadText(path, debugPath);
  v8::TryCatch tryCatch(isolate);
  v8::Local<v8::String> exportsKey = m_exportsKey.Get(isolate);
  // JSON is parsed, not run, so it needs neither the function wrapper nor the code cache.
  if (IsJsonPath(path)) {
    v8::Local<v8::Value> parsed;
    if (!v8::JSON::Parse(context, Str(isolate, text)).ToLocal(&parsed)) throw m_env.CompileError(tryCatch, debugPath);
    Discard(module->Set(context, exportsKey, parsed));
    return parsed;
  }
  // Entered before the code runs, because the module may call import() while running, and
  // DynamicImport then looks its path up here.
  m_pathOfDebug[debugPath] = path;
  v8::ScriptOrigin origin(isolate, Str(isolate, debugPath));
  CodeCache::Key key{};
  const std::vector<uint8_t>* cached = nullptr;
  if (m_codeCache.Enabled()) {
    key = CodeCache::KeyOf(CodeCache::Kind::CommonJs, text);
    cached = m_codeCache.Find(key);
  }
  v8::ScriptCompiler::Source source(
      Str(isolate, text), origin,
      cached ? new v8::ScriptCompiler::CachedData(cached->data(), static_cast<int>(cached->size())) : nullptr);
  // These five names become the parameters of the module's function, in the same order as `args`
  // below; the two lists must change together.
  v8::Local<v8::String> params[] = {exportsKey, Str(isolate, "require"), Str(isolate, "module"),
                                    Str(isolate, "__filename"), Str(isolate, "__dirname")};
  v8::Local<v8::Function> fn;
  if (!v8::ScriptCompiler::CompileFunction(
           context, &source, 5, params, 0, nullptr,
           cached ? v8::ScriptCompiler::kConsumeCodeCache : v8::ScriptCompiler::kNoCompileOptions)
           .ToLocal(&fn))
    throw m_env.CompileError(tryCatch, debugPath);
  if (cached && source.GetCachedData()->rejected) m_codeCache.Drop(key);
  if (cached && !source.GetCachedData()->rejected) ++m_codeCache.GetStats().hits;
  if (m_codeCache.Enabled() && (!cached || source.GetCachedData()->rejected)) {
    // The function is kept and its cache data made later by SaveCodeCache, so that inner functions
    // compiled while running can be included.
    m_cjsToCache.emplace_back(key, v8::Global<v8::Function>(isolate, fn));
    ++m_codeCache.GetStats().compiled;
  }
  v8::Local<v8::Value> exports;
  if (!module->Get(context, exportsKey).ToLocal(&exports)) m_env.ThrowError(tryCatch);
  v8::Local<v8::Value> args[] = {exports, MakeRequire(path), module, Str(isolate, path),
                                 Str(isolate, ModulePath::DirName(path))};
  v8::Local<v8::Value> ignored;
  BeforeModuleCode();
  // The exports object is also passed as `this`, as in Node.
  if (!fn->Call(context, exports, 5, args).ToLocal(&ignored)) m_env.ThrowError(tryCatch);
  // Read again after the run, since the module may have assigned a new value to module.exports.
  if (!module->Get(context, exportsKey).ToLocal(&exports)) m_env.ThrowError(tryCatch);
  return exports;
}

// --- code cache ------------------------------------------------------------------------------------

void ModuleSystem::SaveCodeCache() {
  // Without an isolate no handle can be opened, so there is nothing to collect from.
  if (!m_codeCache.Enabled() || !m_env.Isolate()) return;
  v8::Isolate* isolate = m_env.Isolate();
  v8::HandleScope handles(isolate);
  auto put = [&](const CodeCache::Key& key, v8::ScriptCompiler::CachedData* data) {
    if (!data) return;
    // The caller owns the data V8 creates; it is copied into the cache and freed here.
    std::unique_ptr<v8::ScriptCompiler::CachedData> owned(data);
    m_codeCache.Put(key, std::vector<uint8_t>(data->data, data->data + data->length));
  };
  for (auto& [path, record] : m_es) {
    if (!record->makeCache || record->module.IsEmpty()) continue;
    v8::Local<v8::Module> module = record->module.Get(isolate);
    // V8 gives the unbound script only for source modules that have not failed.
    if (module->GetStatus() == v8::Module::kErrored || module->IsSyntheticModule()) continue;
    put(record->cacheKey, v8::ScriptCompiler::CreateCodeCache(module->GetUnboundModuleScript()));
    // A later save skips this module, as its data is already stored.
    record->makeCache = false;
  }
  for (auto& [key, fn] : m_cjsToCache) put(key, v8::ScriptCompiler::CreateCodeCacheForFunction(fn.Get(isolate)));
  m_cjsToCache.clear();
  m_codeCache.Save();
}

}  // namespace Platform::detail
