#pragma once
// Script bindings of the developer console's classes (QX.Game.Tool). Main thread only.
namespace Platform {
class Binder;
}

void RegisterConsoleBindings(Platform::Binder& binder);
