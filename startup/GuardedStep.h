#pragma once
// Runs one sub-step of a per-frame or teardown step under its own catch, so a throwing script callback
// is logged at exception level (with the script's stack when it has one) and the next sub-step still
// runs. Main thread only.
#include <exception>

#include "platform/engine/Log.h"
#include "platform/script/ScriptError.h"

namespace Startup {

template <class F>
void Guarded(F&& step) {
  try {
    step();
  } catch (const Platform::ScriptError& e) {
    Platform::Log::Exception(e.Message(), e.Stack());
  } catch (const std::exception& e) {
    Platform::Log::Exception(e.what());
  }
}

}  // namespace Startup
