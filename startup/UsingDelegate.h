#pragma once
// The start routine's `UsingDelegate` step: the generated class `StaticWrap.AutoStaticCodeUsing`,
// looked up first by its full name among the host's bound classes (`host.StaticWrap...`), then in
// every loaded module in turn (the exports of each module in `require.cache`, in load order), the
// first hit winning. Main thread only.
#include <functional>

namespace Platform {
class ScriptEnv;
}
class JsEntry;

namespace Startup {

// A call of the class's static `AutoUsing` with the host's environment (`entry.jsEnv`); empty when
// the class, or its `AutoUsing`, is absent. Throws what the lookup's script throws.
std::function<void(JsEntry*)> FindAutoUsing(Platform::ScriptEnv& env);

}  // namespace Startup
