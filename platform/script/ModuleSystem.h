#pragma once
// ES modules and CommonJS modules of one environment, read through its ModuleLoader, with their
// caches. Internal to ScriptEnv; main thread only.
#include <v8.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/script/CodeCache.h"

namespace Platform::detail {

class EnvCore;

class ModuleSystem {
 public:
  explicit ModuleSystem(EnvCore& env);
  ~ModuleSystem();

  // Sets the isolate's module callbacks and the global `require`.
  void Install(v8::Local<v8::Context> context);
  // Runs the module: an ES module's namespace, or a CommonJS module's `module.exports`. Throws
  // ScriptError (a missing module, a syntax error, an exception while it runs).
  v8::Local<v8::Value> Execute(const std::string& path);
  void ClearCache();
  void Dispose();
  // The code of every module compiled from source in this environment goes to the code cache, with
  // the functions compiled while it ran; then the cache is written.
  void SaveCodeCache();

  // Module path of a script or module resource name ("" for chunks and unknown names).
  std::string PathOfResource(v8::Local<v8::Value> resourceName) const;
  // The path a specifier names, checked with the loader (extensions tried: see FindModule).
  std::string Resolve(const std::string& specifier, const std::string& referrer);
  // `require` of a resolved path (cached); throws ScriptError.
  v8::Local<v8::Value> Require(const std::string& path);
  v8::Local<v8::Function> MakeRequire(const std::string& referrer);

  size_t CachedEsModules() const { return m_es.size(); }
  CodeCache& GetCodeCache() { return m_codeCache; }

 private:
  struct Record {
    std::string path;
    std::string debugPath;
    CodeCache::Key cacheKey{};
    bool makeCache = false;  // compiled from source: its code goes to the cache
    v8::Global<v8::Module> module;
    v8::Global<v8::Value> exports;  // synthetic modules (CommonJS, JSON): their default export
    std::vector<std::string> exportNames;
  };

  static v8::MaybeLocal<v8::Module> ResolveCallback(v8::Local<v8::Context> context, v8::Local<v8::String> specifier,
                                                    v8::Local<v8::FixedArray> assertions,
                                                    v8::Local<v8::Module> referrer);
  static v8::MaybeLocal<v8::Promise> DynamicImport(v8::Local<v8::Context> context, v8::Local<v8::Data> options,
                                                   v8::Local<v8::Value> resourceName, v8::Local<v8::String> specifier,
                                                   v8::Local<v8::FixedArray> assertions);
  static void ImportMeta(v8::Local<v8::Context> context, v8::Local<v8::Module> module, v8::Local<v8::Object> meta);
  static v8::MaybeLocal<v8::Value> SyntheticSteps(v8::Local<v8::Context> context, v8::Local<v8::Module> module);
  static void RequireCallback(const v8::FunctionCallbackInfo<v8::Value>& info);
  static void RequireResolveCallback(const v8::FunctionCallbackInfo<v8::Value>& info);

  // Right before a module's own code runs: a debugger the host waited for pauses on its first
  // statement (once).
  void BeforeModuleCode();
  std::string FindModule(const std::string& path);
  std::string ReadText(const std::string& path, std::string& debugPath);
  // Compiles (or finds) the module record of a resolved path; throws ScriptError.
  Record* Load(const std::string& path);
  Record* RecordOf(v8::Local<v8::Module> module) const;
  // Instantiates and evaluates; returns the evaluation promise.
  v8::Local<v8::Promise> Evaluate(Record* record);
  v8::Local<v8::Value> LoadCommonJs(const std::string& path, v8::Local<v8::Object> module);

  EnvCore& m_env;
  std::unordered_map<std::string, std::unique_ptr<Record>> m_es;
  std::unordered_multimap<int, Record*> m_byHash;
  std::unordered_map<std::string, std::string> m_pathOfDebug;
  std::unordered_set<std::string> m_cjsLoaded;  // CommonJS and JSON modules required once
  v8::Global<v8::Object> m_cjsCache;
  v8::Global<v8::Function> m_requireFactory;
  CodeCache m_codeCache;
  std::vector<std::pair<CodeCache::Key, v8::Global<v8::Function>>> m_cjsToCache;
  v8::Global<v8::String> m_exportsKey, m_loadedKey;
};

}  // namespace Platform::detail
