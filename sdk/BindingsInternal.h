#pragma once
// The SDK bridge's binding functions, one per family (bindings.cpp runs them in this order).
namespace Platform {
class Binder;
}

namespace QXGame::Union {
void BindInteropHelpers(Platform::Binder& b);   // InteropBindings.cpp
void BindDravoSdk(Platform::Binder& b);         // DravoBindings.cpp
void BindAccountSdk(Platform::Binder& b);       // AccountBindings.cpp
void BindAnalytics(Platform::Binder& b);        // AnalyticsBindings.cpp
}  // namespace QXGame::Union
