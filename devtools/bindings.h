#pragma once
// Script bindings of the developer tools: the protocol-editor client (ProtoEditor.Client) and the
// console (QX.Game.Tool).
// Main thread only.
namespace Platform {
class Binder;
}

void RegisterDevtoolsBindings(Platform::Binder& binder);
