#pragma once
// A loopback port for a child process to listen on (tests and benchmarks never use a fixed port: other
// runs share the machine). The port stays reserved until this process exits: a bound socket that never
// listens keeps other tests from taking it before the child binds it, and lets the child's server (which
// sets SO_REUSEADDR, as the host's debug server does) bind and listen on it.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/testing/ReservedPort.h"

namespace e2e {

inline int FreePort() {
  using Platform::Testing::ReservedPort;
  static std::mutex mutex;
  static std::vector<std::unique_ptr<ReservedPort>> held;
  std::lock_guard<std::mutex> lock(mutex);
  held.push_back(std::make_unique<ReservedPort>(ReservedPort::Use::ForListener));
  return held.back()->Port();
}

}  // namespace e2e
