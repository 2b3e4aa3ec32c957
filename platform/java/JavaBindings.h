#pragma once
// Script bindings of the Java interop's handles under host.Platform: JavaObject (made from a class
// name and constructor arguments; Call, ToString, Dispose), JavaClass (by full name; name,
// CallStatic) and JavaProxy (interfaceName). The typed access functions are the SDK bridge's
// (QXGame.Union.AndriodBriddgeExtends). Main thread only.
namespace Platform {
class Binder;
}

namespace Platform::Java {
void RegisterJavaBindings(Platform::Binder& binder);
}
