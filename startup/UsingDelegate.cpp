#include "startup/UsingDelegate.h"

#include "platform/script/ScriptEnv.h"
#include "startup/JsEntry.h"

namespace Startup {
namespace {

// Evaluates to null, or to a function of the host calling AutoUsing with its environment.
constexpr const char* kLookup = R"((function () {
  const names = ["StaticWrap", "AutoStaticCodeUsing"];
  const walk = (root) => names.reduce((o, name) => (o == null ? undefined : o[name]), root);
  let cls = walk(host);
  if (cls == null && typeof require === "function" && require.cache) {
    for (const key of Object.keys(require.cache)) {
      const record = require.cache[key];
      cls = walk(record && record.exports);
      if (cls != null) break;
    }
  }
  if (cls == null || typeof cls.AutoUsing !== "function") return null;
  return (entry) => cls.AutoUsing(entry.jsEnv);
})())";

}  // namespace

std::function<void(JsEntry*)> FindAutoUsing(Platform::ScriptEnv& env) {
  return env.Eval<std::function<void(JsEntry*)>>(kLookup, "UsingDelegate");
}

}  // namespace Startup
