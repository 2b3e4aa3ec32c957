#pragma once
// Script bindings of the network layer: GameApp.Engine (the application client), GameApp.Engine.Common
// (byte buffer, pool, converter, scrambling), GameApp.Engine.Network (network thread, streams, commands,
// main-thread side) and GameApp.Engine.RPC (connection, formats, packer, engine messages).
// Main thread only.
namespace Platform {
class Binder;
}

void RegisterNetworkBindings(Platform::Binder& binder);

namespace GameApp::Engine::detail {
// The parts of RegisterNetworkBindings, one per file, each beside the classes it binds.
void BindNetworkCommon(Platform::Binder& binder);
void BindNetworkNet(Platform::Binder& binder);
}  // namespace GameApp::Engine::detail
