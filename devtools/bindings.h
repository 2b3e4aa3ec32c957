#pragma once
// Script bindings of the developer tools (for now the protocol-editor client, ProtoEditor.Client).
// Main thread only.
namespace Platform {
class Binder;
}

void RegisterDevtoolsBindings(Platform::Binder& binder);
