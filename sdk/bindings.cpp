#include "sdk/bindings.h"

#include "platform/java/JavaBindings.h"
#include "sdk/BindingsInternal.h"

void RegisterSdkBindings(Platform::Binder& binder) {
  Platform::Java::RegisterJavaBindings(binder);
  QXGame::Union::BindInteropHelpers(binder);
  QXGame::Union::BindDravoSdk(binder);
  QXGame::Union::BindAccountSdk(binder);
  QXGame::Union::BindAnalytics(binder);
}
