#pragma once
// Thread-safe to hand over: a queued operation for one thread side, made on one thread, posted to a
// CommandList and run once, by Execute(), on the thread that owns that list.
#include <memory>

namespace GameApp::Engine::Network {

class ICommand {
 public:
  virtual ~ICommand() = default;
  // Runs on the thread that owns the queue; the queue destroys the command afterwards.
  virtual void Execute() = 0;
};

using CommandPtr = std::unique_ptr<ICommand>;

}  // namespace GameApp::Engine::Network
